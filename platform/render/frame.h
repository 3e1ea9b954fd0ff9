// One frame as draw lists, built on the CPU from the world: per camera a clear and its batches (one
// instanced draw per mesh, page and look for opaque meshes; transparent things sorted back to front and
// merged where neighbours share a draw), then one screen-space list for canvases, GUI and overlay.
// The GL backend uploads and submits it; tests read it directly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/camera.h"
#include "platform/core/components.h"
#include "platform/math/frustum.h"
#include "platform/math/matrix.h"
#include "platform/render/atlas.h"
#include "platform/render/mesh.h"
#include "platform/render/text.h"
#include "platform/ui/gui.h"

namespace cubi {
class World;
class Object;
}  // namespace cubi

namespace cubi::render {

// Per-instance data of a mesh draw: the model matrix's top three rows, colour, picture rectangle as
// (u0, v0, du, dv) with du == 0 meaning untextured.
struct Instance {
    float row[3][4];
    float color[4];
    float uv[4];
};

enum class SpriteMode : std::uint8_t { Image = 0, Text = 1, Flat = 2 };

// Vertices of screen quads, 3D text, particles and transparent quads; four per quad.
struct SpriteVertex {
    float x, y, z;
    float u, v;
    std::uint8_t color[4];
    std::uint8_t extra[4];  // page, mode, outline alpha, additive
};

struct DrawItem {
    enum class Kind : std::uint8_t { Mesh, Sprites };
    Kind kind = Kind::Mesh;
    const MeshData* mesh = nullptr;
    int page = kPageTiles;
    bool lit = true;
    bool billboard = false;
    bool transparent = false;
    bool screenSpace = false;  // sprites in pixels of the pass's viewport (the gradient clear)
    bool depthTest = true;     // false: drawn only where something nearer hides it (see-through markers)
    int first = 0;             // instance or quad index
    int count = 0;
};

struct CameraPass {
    int vx = 0, vy = 0, vw = 0, vh = 0;  // viewport, pixels from the bottom-left
    Camera::Clear clear = Camera::Clear::SolidColor;
    Color background, background2;
    Matrix4x4 viewProj;
    Vector3 position, right, up, forward;
    Vector3 toLight{0, 1, 0};
    Color lightColor{1, 1, 1, 1};
    Color ambient{0.35f, 0.37f, 0.42f, 1};
    std::vector<DrawItem> items;
};

struct FrameData {
    int width = 0, height = 0;
    std::vector<CameraPass> passes;
    std::vector<Instance> instances;
    std::vector<SpriteVertex> sprites;
    std::vector<DrawItem> screenItems;  // canvases, GUI, overlay: pixels of the whole screen
    int DrawCalls() const;
    void Clear();
};

// True when both frames would draw the same picture: same size, passes, uniforms, draws and vertex
// data, compared bit for bit (so -0 and 0 differ, which at worst draws a frame too many).
bool SameFrame(const FrameData& a, const FrameData& b);

// Screen pixels from the bottom-left, x1 and y1 excluded.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    long Area() const { return x1 > x0 && y1 > y0 ? static_cast<long>(x1 - x0) * (y1 - y0) : 0; }
};

// When the frames differ only in what is drawn over unchanged clears, sets damage to a rectangle
// covering every change: screen quads that changed, where they were and where they are, and for a camera
// pass that changed (it turned, or something in it moved) all it drew in either frame. Redrawing just
// that rectangle then gives the new picture. False when a clear changed or a change cannot be bounded.
bool ScreenDamage(const FrameData& now, const FrameData& before, PixelRect& damage);

class FrameBuilder {
  public:
    // glyphs may be null (no text drawn); with a cache, labels lay out with its metrics.
    FrameBuilder(Atlas& atlas, GlyphCache* glyphs);
    ~FrameBuilder();
    FrameBuilder(const FrameBuilder&) = delete;
    FrameBuilder& operator=(const FrameBuilder&) = delete;

    void Build(World& world, const std::vector<GUICommand>& gui, const std::vector<GUICommand>& overlay,
               FrameData& out);

  private:
    struct Drawable {
        Object* object;
        Matrix4x4 model;
        Vector3 position;
    };
    struct Look {
        const MeshData* mesh;
        int page;
        float uv[4];
        Color color;
    };
    struct TransparentEntry {
        int sortingLayer, sortingOrder;
        float depth;
        bool mesh;
        int index;  // into transparentInstances_ (mesh) or transparentQuads_ ranges
        int count;
        DrawItem key;
    };

    void Collect(World& world);
    void BuildPass(const Camera& cam, Object& camObject, FrameData& out);
    // The steps of a pass. BeginPass returns null when the camera's viewport is empty.
    CameraPass* BeginPass(const Camera& cam, Object& camObject, FrameData& out);
    void PushGradientClear(const Camera& cam, CameraPass& pass, FrameData& out);
    void QueueDrawables(unsigned cullingMask, const CameraPass& pass);
    void QueueRenderer(const Drawable& dr, const Renderer& r, const CameraPass& pass, const Frustum& view,
                       float depth);
    // How far the mesh reaches from its origin, measured once per mesh and frame.
    float ReachOf(const MeshData& mesh);
    void QueueTransparentQuad(const Drawable& dr, const Renderer& r, const Look& look, const CameraPass& pass,
                              float depth);
    void EmitOpaqueBatches(CameraPass& pass, FrameData& out);
    void EmitTransparentQueue(CameraPass& pass, FrameData& out);
    void EmitSeeThrough(CameraPass& pass, FrameData& out);
    bool ResolveLook(const Renderer& r, Look& look);
    std::vector<std::pair<const MeshData*, float>> meshReach_;
    void EmitText(const TextMesh& t, const Matrix4x4& model, std::vector<SpriteVertex>& out);
    void EmitParticles(const ParticleSystem& ps, const CameraPass& pass, std::vector<SpriteVertex>& out);
    void BuildScreen(World& world, const std::vector<GUICommand>& gui, const std::vector<GUICommand>& overlay,
                     FrameData& out);
    void DrawCanvasTree(Object& o, FrameData& out);
    void DrawGuiCommand(const GUICommand& c, FrameData& out);
    void ImageQuads(const std::string& sprite, Rect r, Color color, bool preserveAspect, float fill,
                    float scale, std::vector<SpriteVertex>& out);
    void TextQuads(const std::string& text, const TextStyle& style, Rect r, float outline,
                   std::vector<SpriteVertex>& out);
    void LabelQuads(const std::vector<UIVertex>& v, float outline, std::vector<SpriteVertex>& out);

    Atlas& atlas_;
    GlyphCache* glyphs_;
    std::vector<Drawable> drawables_;
    std::vector<Object*> cameras_;
    const Light* light_ = nullptr;
    struct OpaqueGroup {
        DrawItem key;
        std::vector<Instance> instances;
        std::vector<std::pair<float, int>> byDepth;  // each instance's depth from the camera, and its index
    };
    std::vector<OpaqueGroup> opaqueGroups_;
    std::vector<TransparentEntry> transparent_;
    std::vector<Instance> transparentInstances_;
    std::vector<Instance> seeThroughInstances_;
    DrawItem seeThroughKey_;  // the look of the see-through copies: the last such renderer's
    std::vector<SpriteVertex> transparentQuads_;
    std::vector<UIVertex> uiScratch_;
    std::vector<Object*> canvases_;
    const MeshData* cube_ = nullptr;
    const MeshData* quad_ = nullptr;
    std::string lastMeshName_;
    const MeshData* lastMesh_ = nullptr;
};

}  // namespace cubi::render
