// Building a frame's draw lists from the world.
#include "platform/render/frame.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/services/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace cubi::render {

namespace {

// Turns the world's active objects, its canvases and the GUI commands into flat lists of
// instances, sprite vertices and draw items. Build collects cameras and drawables once, makes a
// pass for each camera, then lays out the screen on top. A pass first sorts its drawables into
// member queues, which the Emit steps then copy out in drawing order. A draw item names a range of
// a shared array by first and count, with sprites counted in quads of four vertices, so items and
// data must be added in step. Unknown meshes and pictures come out magenta.
constexpr Color kMagenta{1, 0, 1, 1};
// Overlays on a cube (the blocked-tile shade, markers) are drawn a hair larger than the cube under
// them, so they cover it cleanly from every side instead of fighting it for depth.
constexpr float kOverlayGrow = 1.012f;
// Opacity of a see-through marker's copy drawn over what hides it.
constexpr float kSeeThroughAlpha = 0.8f;

std::uint8_t ToByte(float v) {
    // Clamped first, because casting a float outside the byte's range is undefined. The added half
    // rounds to nearest, so 0.5 becomes 128.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// What all four corners of a quad share. PushVertex packs it into every vertex, which lets quads
// of different pages and modes go in one draw.
struct QuadLook {
    int page = kPageNone;
    SpriteMode mode = SpriteMode::Flat;
    float outline = 0;
    bool additive = false;
};

void PushVertex(std::vector<SpriteVertex>& out, Vector3 p, float u, float v, Color c, const QuadLook& l) {
    SpriteVertex s;
    s.x = p.x, s.y = p.y, s.z = p.z;
    s.u = u, s.v = v;
    s.color[0] = ToByte(c.r), s.color[1] = ToByte(c.g), s.color[2] = ToByte(c.b), s.color[3] = ToByte(c.a);
    // The byte has no room for kPageNone's -1, so a quad without a page carries 0; the mode byte
    // beside it still marks it as flat.
    s.extra[0] = static_cast<std::uint8_t>(l.page < 0 ? 0 : l.page);
    s.extra[1] = static_cast<std::uint8_t>(l.mode);
    s.extra[2] = ToByte(l.outline);
    s.extra[3] = l.additive ? 1 : 0;
    out.push_back(s);
}

// Corners bottom-left, top-left, top-right, bottom-right.
void PushQuad(std::vector<SpriteVertex>& out, Vector3 bl, Vector3 tl, Vector3 tr, Vector3 br, float u0,
              float v0, float u1, float v1, Color c, const QuadLook& l) {
    PushVertex(out, bl, u0, v0, c, l);
    PushVertex(out, tl, u0, v1, c, l);
    PushVertex(out, tr, u1, v1, c, l);
    PushVertex(out, br, u1, v0, c, l);
}

void PushRect(std::vector<SpriteVertex>& out, float x0, float y0, float x1, float y1, float u0, float v0,
              float u1, float v1, Color c, const QuadLook& l) {
    PushQuad(out, {x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}, u0, v0, u1, v1, c, l);
}

Color Mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Color LerpColor(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Sprites carry page and mode in their vertices, so only the coordinate space has to match. A mesh
// draw has one page and one set of flags for all its instances, so those must agree.
bool SameBatch(const DrawItem& a, const DrawItem& b) {
    if (a.kind != b.kind) return false;
    if (a.kind == DrawItem::Kind::Sprites) return a.screenSpace == b.screenSpace;
    return a.mesh == b.mesh && a.page == b.page && a.lit == b.lit && a.billboard == b.billboard &&
           a.transparent == b.transparent;
}

void FillInstance(Instance& in, const Matrix4x4& m, const float uv[4], Color c) {
    // Three rows are enough: the fourth row of a model matrix made of moves, turns and scales is
    // 0, 0, 0, 1.
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 4; ++k) in.row[r][k] = m.At(r, k);
    in.color[0] = c.r, in.color[1] = c.g, in.color[2] = c.b, in.color[3] = c.a;
    for (int k = 0; k < 4; ++k) in.uv[k] = uv[k];
}

FontFace FaceOf(bool bold, bool cjk) {
    // The Cjk face wins over bold, so a bold Cjk label takes the plain Cjk face.
    return cjk ? FontFace::Cjk : bold ? FontFace::Bold : FontFace::Regular;
}

void LogOnce(const std::string& what) {
    // Lives as long as the program, so a fault met again every frame is logged once for each
    // distinct text.
    static std::unordered_set<std::string> seen;
    if (seen.insert(what).second) Log::Error(what);
}

// The longest of the model's axes: a sphere scaled by it holds the mesh however it is squashed.
float LargestScale(const Matrix4x4& m) {
    // The first three columns are the model's axes in world space. Squared lengths are compared
    // and one root is taken at the end: lengths 1, 2 and 0.5 give 2.
    float longest = 0;
    for (int c = 0; c < 3; ++c)
        longest = std::max(longest, Vector3{m.At(0, c), m.At(1, c), m.At(2, c)}.SqrMagnitude());
    return std::sqrt(longest);
}

}  // namespace

// Finds the distance from the mesh's origin to its farthest vertex, so a vertex at (0.5, 0.5, 0.5)
// gives about 0.866. Results are remembered by the mesh's address. Build empties the list each
// frame, because the mesh at an address can change.
float FrameBuilder::ReachOf(const MeshData& mesh) {
    for (const auto& [known, reach] : meshReach_)
        if (known == &mesh) return reach;
    float reach = 0;
    for (const MeshVertex& v : mesh.vertices)
        reach = std::max(reach, v.px * v.px + v.py * v.py + v.pz * v.pz);
    meshReach_.emplace_back(&mesh, std::sqrt(reach));
    return meshReach_.back().second;
}

int FrameData::DrawCalls() const {
    std::size_t n = screenItems.size();
    for (const auto& p : passes) n += p.items.size();
    return static_cast<int>(n);
}

void FrameData::Clear() {
    passes.clear();
    instances.clear();
    sprites.clear();
    screenItems.clear();
}

// Also installs the layout function labels use, which turns a label's font size into pixels by the
// canvas scale. The function keeps a bare pointer to the glyph cache, so the cache must outlive
// this builder.
FrameBuilder::FrameBuilder(Atlas& atlas, GlyphCache* glyphs) : atlas_(atlas), glyphs_(glyphs) {
    cube_ = FindMesh("cube");
    quad_ = FindMesh("quad");
    if (glyphs_) {
        GlyphCache* cache = glyphs_;
        SetTextLayout([cache](const Label& label, Rect rect, float scale, std::vector<UIVertex>& out) {
            TextStyle st;
            st.pixelSize = static_cast<float>(label.fontSize) * scale;
            st.face = FaceOf(label.bold, label.cjk);
            st.alignment = label.alignment;
            st.lineSpacing = label.lineSpacing;
            st.color = label.color;
            LayoutString(*cache, label.text, st, rect, out);
        });
    }
}

FrameBuilder::~FrameBuilder() {
    // The installed function must go with the builder, or it would still be called with a cache
    // that may be gone. A builder without a cache installed none and leaves the hook alone.
    if (glyphs_) SetTextLayout(nullptr);
}

// Refills the lists of cameras and drawables, which hold plain object pointers and so are good
// only for the frame being built. The first active light met becomes the light of every pass and
// later ones are ignored.
void FrameBuilder::Collect(World& world) {
    drawables_.clear();
    cameras_.clear();
    canvases_.clear();
    light_ = nullptr;
    world.ForEachUnordered([&](Object& o) {
        if (!o.activeInHierarchy()) return;
        if (o.camera && o.camera->enabled) cameras_.push_back(&o);
        if (o.light && !light_) light_ = o.light.get();
        bool draws = (o.renderer && o.renderer->enabled) ||
                     (o.particles && !o.particles->particles.empty()) ||
                     (o.textMesh && !o.textMesh->text.empty());
        if (draws) {
            // Worked out once here and shared by all cameras. The matrix's last column is the
            // object's world position.
            Matrix4x4 m = o.localToWorldMatrix();
            drawables_.push_back({&o, m, Vector3{m.At(0, 3), m.At(1, 3), m.At(2, 3)}});
        }
    });
    // Lower depth draws first, so later cameras paint over earlier ones; equal depths keep the
    // order in which they were met.
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](Object* a, Object* b) { return a->camera->depth < b->camera->depth; });
}

// Fills in mesh, page, texture rectangle and colour. The result is usable even when it returns
// false: an unknown mesh becomes the cube, and anything not found turns the colour magenta. The
// last mesh found is remembered by name, so a run of objects with the same mesh needs one lookup.
bool FrameBuilder::ResolveLook(const Renderer& r, Look& look) {
    if (r.mesh == lastMeshName_ && lastMesh_) {
        look.mesh = lastMesh_;
    } else {
        look.mesh = FindMesh(r.mesh);
        if (!look.mesh) {
            LogOnce("unknown mesh \"" + r.mesh + "\", drawn as a magenta cube");
            look.mesh = cube_;
        } else {
            lastMeshName_ = r.mesh;
            lastMesh_ = look.mesh;
        }
    }
    look.color = r.color;
    look.page = kPageTiles;
    // Zero width means untextured; QueueTransparentQuad tests for exactly that.
    look.uv[0] = look.uv[1] = look.uv[2] = look.uv[3] = 0;
    // The cube also replaces unknown meshes, so getting it is right only when it was asked for by
    // name.
    bool ok = look.mesh != cube_ || r.mesh == "cube";
    if (!r.texture.empty()) {
        if (const Picture* p = atlas_.Find(r.texture)) {
            look.page = p->page;
            // Stored as a corner and a size rather than two corners. The height is negative
            // because the bottom edge has the larger v: 0.375 and 0.25 give -0.125.
            look.uv[0] = p->uv.u0, look.uv[1] = p->uv.v0;
            look.uv[2] = p->uv.u1 - p->uv.u0, look.uv[3] = p->uv.v1 - p->uv.v0;
        } else {
            ok = false;
        }
    }
    // The object's own alpha stays, so a faded object with a missing picture is a faded magenta.
    if (!ok) look.color = Color{kMagenta.r, kMagenta.g, kMagenta.b, r.color.a};
    return ok;
}

void FrameBuilder::EmitText(const TextMesh& t, const Matrix4x4& model, std::vector<SpriteVertex>& out) {
    if (!glyphs_) return;
    TextStyle st;
    // Rasterised at its font size; the world size of an em is characterSize * fontSize / 10.
    st.pixelSize = static_cast<float>(std::clamp(t.fontSize, 8, 160));
    st.face = FaceOf(false, t.cjk);
    st.alignment = TextAnchor::MiddleCenter;
    st.color = t.color;
    uiScratch_.clear();
    // The rectangle has no size and the anchor is its centre, so the text lies around the model's
    // origin.
    LayoutString(*glyphs_, t.text, st, Rect{0, 0, 0, 0}, uiScratch_);
    // Makes up for the clamped pixel size: font size 200 is rasterised at 160, and with
    // characterSize 1 the factor is 0.125, so an em is 20 units, the same as 200 / 10.
    float k = t.characterSize * 0.1f * static_cast<float>(t.fontSize) / st.pixelSize;
    QuadLook l{kPageFont, SpriteMode::Text, 0.5f, false};
    for (std::size_t i = 0; i + 3 < uiScratch_.size(); i += 4) {
        const UIVertex* v = &uiScratch_[i];
        // Opposite corners that coincide mean a blank, which needs no quad.
        if (v[0].position == v[2].position) continue;
        Vector3 p[4];
        for (int c = 0; c < 4; ++c)
            p[c] = model.MultiplyPoint3x4({v[c].position.x * k, v[c].position.y * k, 0});
        PushQuad(out, p[0], p[1], p[2], p[3], v[0].uv.x, v[0].uv.y, v[2].uv.x, v[2].uv.y, v[0].color, l);
    }
}

// The quads are spread along the camera's right and up axes so that they face it, which is why
// particles are built again for each pass. Positions are used as they stand, without the object's
// matrix.
void FrameBuilder::EmitParticles(const ParticleSystem& ps, const CameraPass& pass,
                                 std::vector<SpriteVertex>& out) {
    QuadLook l{kPageNone, SpriteMode::Flat, 0, true};
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    if (!ps.texture.empty()) {
        if (const Picture* p = atlas_.Find(ps.texture)) {
            l.page = p->page;
            l.mode = SpriteMode::Image;
            u0 = p->uv.u0, v0 = p->uv.v0, u1 = p->uv.u1, v1 = p->uv.v1;
        }
    }
    for (const Particle& p : ps.particles) {
        // Age as a share of the lifetime, from 0 to 1. A lifetime of zero counts as fully aged,
        // which avoids dividing by zero.
        float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
        Color c = LerpColor(ps.startColor, ps.endColor, t);
        // Still flat although a texture was named means the lookup failed.
        if (l.mode == SpriteMode::Flat && !ps.texture.empty())
            c = Color{kMagenta.r, kMagenta.g, kMagenta.b, c.a};
        // The size moves evenly from full to endSizeFactor: size 2 with factor 0.5 at half its
        // life gives a half width of 0.75.
        float half = 0.5f * p.size * (1.0f + (ps.endSizeFactor - 1.0f) * t);
        Vector3 r = pass.right * half, u = pass.up * half;
        PushQuad(out, p.position - r - u, p.position - r + u, p.position + r + u, p.position + r - u, u0, v0,
                 u1, v1, c, l);
    }
}

// One camera's pass, in its steps: the pass itself (viewport, pose, light), the gradient clear, the
// scene's drawables queued by kind, then the opaque batches, the sorted transparent queue and the
// see-through copies, in that drawing order.
void FrameBuilder::BuildPass(const Camera& cam, Object& camObject, FrameData& out) {
    // Points into out.passes, so no pass may be added until the steps below are done with it.
    CameraPass* pass = BeginPass(cam, camObject, out);
    if (!pass) return;
    if (pass->clear == Camera::Clear::Gradient) PushGradientClear(cam, *pass, out);
    QueueDrawables(cam.cullingMask, *pass);
    EmitOpaqueBatches(*pass, out);
    EmitTransparentQueue(*pass, out);
    EmitSeeThrough(*pass, out);
}

// Adds the camera's pass, or returns null and adds nothing when its viewport is empty after
// clipping to the screen. Edges are rounded rather than the width, so neighbouring views meet
// exactly: one ending at 100.5 and one starting there both use 101.
CameraPass* FrameBuilder::BeginPass(const Camera& cam, Object& camObject, FrameData& out) {
    Rect pr = cam.pixelRect();
    int x0 = std::clamp(static_cast<int>(std::lround(pr.x)), 0, out.width);
    int y0 = std::clamp(static_cast<int>(std::lround(pr.y)), 0, out.height);
    int x1 = std::clamp(static_cast<int>(std::lround(pr.x + pr.width)), 0, out.width);
    int y1 = std::clamp(static_cast<int>(std::lround(pr.y + pr.height)), 0, out.height);
    if (x1 <= x0 || y1 <= y0) return nullptr;
    out.passes.emplace_back();
    CameraPass& pass = out.passes.back();
    pass.vx = x0, pass.vy = y0, pass.vw = x1 - x0, pass.vh = y1 - y0;
    pass.clear = cam.clearFlags;
    pass.background = cam.backgroundColor;
    pass.background2 = cam.backgroundColor2;
    // The view matrix acts on a point first, the projection second.
    pass.viewProj = cam.projectionMatrix() * cam.viewMatrix();
    Vector3 camPos;
    Quaternion camRot;
    Vector3 camScale;
    camObject.WorldPose(camPos, camRot, camScale);
    pass.position = camPos;
    pass.right = camRot * Vector3::Right();
    pass.up = camRot * Vector3::Up();
    pass.forward = camRot * Vector3::Forward();
    Light light = light_ ? *light_ : Light{};
    Vector3 d = light.direction.Normalized();
    // The light's direction is the way it shines, so shading needs its opposite. A direction
    // without length counts as light from straight above.
    pass.toLight = d.SqrMagnitude() > 0 ? -d : Vector3::Up();
    pass.lightColor = {light.color.r * light.intensity, light.color.g * light.intensity,
                       light.color.b * light.intensity, 1};
    pass.ambient = light.ambient;
    return &pass;
}

void FrameBuilder::PushGradientClear(const Camera& cam, CameraPass& pass, FrameData& out) {
    DrawItem g;
    g.kind = DrawItem::Kind::Sprites;
    // Also keeps the scene's sprites out of this item, since SameBatch compares the space and
    // these corners are pixels, not world positions.
    g.screenSpace = true;
    // Counted in quads, and read before the vertices are added so that it names the one about to
    // come.
    g.first = static_cast<int>(out.sprites.size() / 4);
    g.count = 1;
    QuadLook flat;
    float fx0 = static_cast<float>(pass.vx), fy0 = static_cast<float>(pass.vy),
          fx1 = static_cast<float>(pass.vx + pass.vw), fy1 = static_cast<float>(pass.vy + pass.vh);
    // Each corner's picture coordinates are its screen pixel, which the gradient's shading reads.
    PushVertex(out.sprites, {fx0, fy0, 0}, fx0, fy0, cam.backgroundColor2, flat);
    PushVertex(out.sprites, {fx0, fy1, 0}, fx0, fy1, cam.backgroundColor, flat);
    PushVertex(out.sprites, {fx1, fy1, 0}, fx1, fy1, cam.backgroundColor, flat);
    PushVertex(out.sprites, {fx1, fy0, 0}, fx1, fy0, cam.backgroundColor2, flat);
    pass.items.push_back(g);
}

// Empties the queues left by the previous camera and fills them for this one. Vertices and
// instances wait in these queues until the Emit steps, because their final order is known only
// after sorting.
void FrameBuilder::QueueDrawables(unsigned cullingMask, const CameraPass& pass) {
    // Only the contents go; the groups and their keys stay, so their storage serves the next pass.
    // A group left empty is passed over when the batches are emitted.
    for (auto& g : opaqueGroups_) g.instances.clear(), g.byDepth.clear();
    transparent_.clear();
    transparentInstances_.clear();
    seeThroughInstances_.clear();
    seeThroughKey_ = DrawItem{};
    transparentQuads_.clear();
    const Frustum view(pass.viewProj);
    for (const Drawable& dr : drawables_) {
        Object& o = *dr.object;
        // A layer is one bit of the mask. The & 31 keeps the shift within 32 bits, so layer 33
        // tests bit 1.
        if (!(cullingMask & (1u << (static_cast<unsigned>(o.layer) & 31u)))) continue;
        Vector3 rel = dr.position - pass.position;
        // Measured along the camera's forward axis, not in a straight line to the object; it is
        // negative behind the camera.
        float depth = Vector3::Dot(rel, pass.forward);
        const Renderer* r = o.renderer && o.renderer->enabled ? o.renderer.get() : nullptr;
        if (r) QueueRenderer(dr, *r, pass, view, depth);
        // Text and particles take their sorting from the object's renderer, and zero when it has
        // none. They are queued even when QueueRenderer found the mesh out of view.
        int layer = r ? r->sortingLayer : 0, order = r ? r->sortingOrder : 0;
        DrawItem spriteKey;
        spriteKey.kind = DrawItem::Kind::Sprites;
        if (o.textMesh && !o.textMesh->text.empty()) {
            int first = static_cast<int>(transparentQuads_.size() / 4);
            EmitText(*o.textMesh, dr.model, transparentQuads_);
            // The quads added are counted afterwards, since blanks add none; text made only of
            // blanks leaves no entry.
            int n = static_cast<int>(transparentQuads_.size() / 4) - first;
            if (n > 0) transparent_.push_back({layer, order, depth, false, first, n, spriteKey});
        }
        if (o.particles && !o.particles->particles.empty()) {
            int first = static_cast<int>(transparentQuads_.size() / 4);
            EmitParticles(*o.particles, pass, transparentQuads_);
            int n = static_cast<int>(transparentQuads_.size() / 4) - first;
            if (n > 0) transparent_.push_back({layer, order, depth, false, first, n, spriteKey});
        }
    }
}

// Opaque meshes join one instanced batch per mesh, page and look; transparent quads become sprites and
// other transparent meshes instances, both in the sorted queue.
void FrameBuilder::QueueRenderer(const Drawable& dr, const Renderer& r, const CameraPass& pass,
                                 const Frustum& view, float depth) {
    Look look;
    // The return value is not needed, because a failed lookup still gives a look that can be
    // drawn.
    ResolveLook(r, look);
    // What lies outside the view is not sent: each of a screen's miniature views would otherwise
    // shade the vertices of every miniature. The overlays over tiles are drawn a little larger.
    const float reach = look.mesh ? ReachOf(*look.mesh) * LargestScale(dr.model) * kOverlayGrow : 0;
    // The reach is a sphere's radius around the object: a mesh reach of 0.866 at scale 2 gives
    // about 1.753 with the overlay growth, so the enlarged copy made below is covered too.
    if (look.mesh && !view.MayShow(dr.position, reach)) return;
    DrawItem key;
    key.kind = DrawItem::Kind::Mesh;
    key.mesh = look.mesh;
    key.page = look.page;
    key.lit = !r.unlit;
    key.billboard = r.billboard;
    key.transparent = r.transparent;
    if (!r.transparent) {
        auto& groups = opaqueGroups_;
        // Groups are few compared with objects, one for each mesh, page and set of flags, so a
        // plain search finds the batch.
        auto it =
            std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return SameBatch(g.key, key); });
        if (it == groups.end()) {
            groups.push_back({key, {}, {}});
            it = groups.end() - 1;
        }
        // Records the place the next instance will take, so it has to come before the instance is
        // added.
        it->byDepth.emplace_back(depth, static_cast<int>(it->instances.size()));
        it->instances.emplace_back();
        FillInstance(it->instances.back(), dr.model, look.uv, look.color);
    } else if (look.mesh == quad_) {
        QueueTransparentQuad(dr, r, look, pass, depth);
    } else {
        Matrix4x4 m = dr.model;
        // Scaled on the model's side of the matrix, so the cube grows about its own origin and
        // stays where it is.
        if (look.mesh == cube_) m = m * Matrix4x4::Scale({kOverlayGrow, kOverlayGrow, kOverlayGrow});
        transparentInstances_.emplace_back();
        FillInstance(transparentInstances_.back(), m, look.uv, look.color);
        transparent_.push_back({r.sortingLayer, r.sortingOrder, depth, true,
                                static_cast<int>(transparentInstances_.size() - 1), 1, key});
        // The marker is queued twice: once with the transparent meshes, and once fainter for the
        // draw that ignores depth. An alpha of 0.5 becomes 0.4 in the copy.
        if (r.seeThrough) {
            Color faint = look.color;
            faint.a *= kSeeThroughAlpha;
            seeThroughInstances_.emplace_back();
            FillInstance(seeThroughInstances_.back(), m, look.uv, faint);
            // One key serves all the copies of a pass, so see-through markers need to share mesh,
            // page and flags.
            seeThroughKey_ = key;
        }
    }
}

// Transparent quads are sprites: unlit, sorted with the rest of the transparent queue.
void FrameBuilder::QueueTransparentQuad(const Drawable& dr, const Renderer& r, const Look& look,
                                        const CameraPass& pass, float depth) {
    // The quad's index is taken before PushQuad adds it, so it points at the quad about to be
    // written.
    TransparentEntry e{
        r.sortingLayer, r.sortingOrder, depth, false, static_cast<int>(transparentQuads_.size() / 4), 1,
        DrawItem{}};
    QuadLook l{look.uv[2] != 0 ? look.page : kPageNone,
               look.uv[2] != 0 ? SpriteMode::Image : SpriteMode::Flat, 0, false};
    // Back from corner and size to the two corners PushQuad takes.
    float u0 = look.uv[0], v0 = look.uv[1], u1 = look.uv[0] + look.uv[2], v1 = look.uv[1] + look.uv[3];
    Vector3 c[4];
    if (r.billboard) {
        // A billboard keeps the model's size but not its rotation: the length of each matrix
        // column is the scale on that axis, halved because the quad reaches that far either way
        // from its centre.
        float sx = Vector3{dr.model.At(0, 0), dr.model.At(1, 0), dr.model.At(2, 0)}.Magnitude() * 0.5f;
        float sy = Vector3{dr.model.At(0, 1), dr.model.At(1, 1), dr.model.At(2, 1)}.Magnitude() * 0.5f;
        Vector3 rx = pass.right * sx, uy = pass.up * sy;
        c[0] = dr.position - rx - uy, c[1] = dr.position - rx + uy, c[2] = dr.position + rx + uy,
        c[3] = dr.position + rx - uy;
    } else {
        // The quad's corners in its own space, one unit wide and in PushQuad's order, carried into
        // the world by the model.
        c[0] = dr.model.MultiplyPoint3x4({-0.5f, -0.5f, 0});
        c[1] = dr.model.MultiplyPoint3x4({-0.5f, 0.5f, 0});
        c[2] = dr.model.MultiplyPoint3x4({0.5f, 0.5f, 0});
        c[3] = dr.model.MultiplyPoint3x4({0.5f, -0.5f, 0});
    }
    PushQuad(transparentQuads_, c[0], c[1], c[2], c[3], u0, v0, u1, v1, look.color, l);
    e.key.kind = DrawItem::Kind::Sprites;
    transparent_.push_back(e);
}

void FrameBuilder::EmitOpaqueBatches(CameraPass& pass, FrameData& out) {
    for (auto& g : opaqueGroups_) {
        if (g.instances.empty()) continue;
        DrawItem item = g.key;
        // Read before the copies are added, so the item starts at its own first instance.
        item.first = static_cast<int>(out.instances.size());
        item.count = static_cast<int>(g.instances.size());
        // Nearest first: a software rasteriser skips the shading of pixels already hidden.
        std::stable_sort(g.byDepth.begin(), g.byDepth.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // Only the small depth and index pairs were sorted; the instances are copied out once, in
        // that order.
        for (const auto& [depth, index] : g.byDepth)
            out.instances.push_back(g.instances[static_cast<std::size_t>(index)]);
        pass.items.push_back(item);
    }
}

// Sorting layer, order, then farthest first; neighbours that share a draw merge.
void FrameBuilder::EmitTransparentQueue(CameraPass& pass, FrameData& out) {
    // Stable, so entries that tie on all three keep the order they were queued in.
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const TransparentEntry& a, const TransparentEntry& b) {
                         if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
                         if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
                         return a.depth > b.depth;
                     });
    for (const TransparentEntry& e : transparent_) {
        DrawItem* last = pass.items.empty() ? nullptr : &pass.items.back();
        // Only the item just before may take the entry, since joining an earlier one would change
        // the drawing order. Sprites, a mesh, then sprites make three draws; the same entries with
        // the sprites side by side make two. Opaque items and the gradient are ruled out here.
        bool merge = last && last->transparent && SameBatch(*last, e.key) && !last->screenSpace;
        if (!merge) {
            DrawItem item = e.key;
            item.transparent = true;
            item.first =
                e.mesh ? static_cast<int>(out.instances.size()) : static_cast<int>(out.sprites.size() / 4);
            item.count = 0;
            pass.items.push_back(item);
            // Adding an item may move the list, so the pointer is taken again.
            last = &pass.items.back();
        }
        if (e.mesh) {
            out.instances.push_back(transparentInstances_[static_cast<std::size_t>(e.index)]);
        } else {
            // Index and count are in quads: index 3 with count 2 copies vertices 12 to 19.
            auto b = transparentQuads_.begin() + e.index * 4;
            out.sprites.insert(out.sprites.end(), b, b + e.count * 4);
        }
        last->count += e.count;
    }
}

// See-through copies last, without the depth test, in one draw.
void FrameBuilder::EmitSeeThrough(CameraPass& pass, FrameData& out) {
    if (seeThroughInstances_.empty()) return;
    DrawItem item = seeThroughKey_;
    item.transparent = true;
    // Without the depth test the copies show through whatever covers the markers, so they come
    // after everything else in the pass.
    item.depthTest = false;
    item.first = static_cast<int>(out.instances.size());
    item.count = static_cast<int>(seeThroughInstances_.size());
    out.instances.insert(out.instances.end(), seeThroughInstances_.begin(), seeThroughInstances_.end());
    pass.items.push_back(item);
}

// Adds one picture as a single quad or as up to nine slices. An empty name gives a plain coloured
// rectangle and an unknown one a magenta rectangle. Nothing is added for an empty rectangle, a
// clear colour or a fill of zero. The scale turns border sizes from picture pixels into screen
// pixels.
void FrameBuilder::ImageQuads(const std::string& sprite, Rect r, Color color, bool preserveAspect, float fill,
                              float scale, std::vector<SpriteVertex>& out) {
    if (r.width <= 0 || r.height <= 0 || color.a <= 0) return;
    QuadLook l;
    const Picture* p = nullptr;
    if (!sprite.empty()) {
        p = atlas_.Find(sprite);
        if (p) {
            l.page = p->page;
            l.mode = SpriteMode::Image;
        } else {
            color = Color{kMagenta.r, kMagenta.g, kMagenta.b, color.a};
        }
    }
    float u0 = p ? p->uv.u0 : 0, v0 = p ? p->uv.v0 : 0, u1 = p ? p->uv.u1 : 0, v1 = p ? p->uv.v1 : 0;
    if (p && preserveAspect && p->w > 0 && p->h > 0) {
        float a = static_cast<float>(p->w) / static_cast<float>(p->h);
        // Shrinks the rectangle to the picture's shape and centres it: a 200x100 picture in a
        // 300x100 rectangle is drawn 200 wide, 50 further right.
        if (r.width / r.height > a) {
            float w = r.height * a;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            float h = r.width / a;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    fill = std::clamp(fill, 0.0f, 1.0f);
    if (fill <= 0) return;
    // Slices are used only at full fill; a partly filled picture is drawn stretched and cut off
    // below.
    if (p && p->sliced() && fill >= 1.0f) {
        // Nine slices: corners keep their size (in canvas scale), edges and middle stretch.
        float bl = p->border[0] * scale, bb = p->border[1] * scale, br = p->border[2] * scale,
              bt = p->border[3] * scale;
        // Borders too wide for the rectangle shrink together instead of overlapping: 30 and 30 in
        // a width of 40 become 20 each, which leaves no middle.
        float kx = bl + br > r.width ? r.width / (bl + br) : 1.0f;
        float ky = bb + bt > r.height ? r.height / (bb + bt) : 1.0f;
        bl *= kx, br *= kx, bb *= ky, bt *= ky;
        float xs[4] = {r.x, r.x + bl, r.x + r.width - br, r.x + r.width};
        float ys[4] = {r.y, r.y + bb, r.y + r.height - bt, r.y + r.height};
        // Texture distance per picture pixel. The borders in texture space stay unscaled, as they
        // are measured on the picture. dv is negative, like the picture's own v range, and the
        // sums still run from bottom to top.
        float du = (u1 - u0) / static_cast<float>(p->w), dv = (v1 - v0) / static_cast<float>(p->h);
        float us[4] = {u0, u0 + p->border[0] * du, u1 - p->border[2] * du, u1};
        float vs[4] = {v0, v0 + p->border[1] * dv, v1 - p->border[3] * dv, v1};
        // Slices without width or height are left out, such as the middle when the borders meet or
        // a side that has no border.
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                    PushRect(out, xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1],
                             color, l);
        return;
    }
    // The fill grows from the left, and the texture is cut at the same share, so the picture is
    // revealed rather than squeezed: a fill of 0.25 on a width of 200 shows the first 50 pixels.
    float x1 = r.x + r.width * fill;
    float uf = u0 + (u1 - u0) * fill;
    PushRect(out, r.x, r.y, x1, r.y + r.height, u0, v0, uf, v1, color, l);
}

// The laid-out vertices already come four to a glyph in PushQuad's corner order, so they are
// copied straight across, each with its own colour.
void FrameBuilder::LabelQuads(const std::vector<UIVertex>& v, float outline, std::vector<SpriteVertex>& out) {
    QuadLook l{kPageFont, SpriteMode::Text, outline, false};
    for (std::size_t i = 0; i + 3 < v.size(); i += 4) {
        if (v[i].position == v[i + 2].position) continue;  // blanks
        for (int k = 0; k < 4; ++k) {
            const UIVertex& u = v[i + static_cast<std::size_t>(k)];
            PushVertex(out, {u.position.x, u.position.y, 0}, u.uv.x, u.uv.y, u.color, l);
        }
    }
}

void FrameBuilder::TextQuads(const std::string& text, const TextStyle& style, Rect r, float outline,
                             std::vector<SpriteVertex>& out) {
    if (!glyphs_ || text.empty()) return;
    uiScratch_.clear();
    LayoutString(*glyphs_, text, style, r, uiScratch_);
    LabelQuads(uiScratch_, outline, out);
}

// Draws an object and then its children, so children lie over their parent and later siblings over
// earlier ones. An inactive object hides everything below it.
void FrameBuilder::DrawCanvasTree(Object& o, FrameData& out) {
    if (!o.activeInHierarchy()) return;
    RectTransform* rt = nullptr;
    Image* image = nullptr;
    Label* label = nullptr;
    Button* button = nullptr;
    // One walk over the components finds all four kinds; when an object has two of a kind, the
    // first counts.
    for (const auto& c : o.components()) {
        Component* comp = c.get();
        if (!rt) rt = dynamic_cast<RectTransform*>(comp);
        if (!image) image = dynamic_cast<Image*>(comp);
        if (!label) label = dynamic_cast<Label*>(comp);
        if (!button) button = dynamic_cast<Button*>(comp);
    }
    if (rt && image) {
        const std::string* sprite = &image->sprite;
        Color color = image->color;
        if (button) {
            // Disabled comes before pressed, so a disabled button never shows its pressed look.
            const std::string& own = !button->interactable ? button->disabledSprite
                                     : button->pressed()   ? button->pressedSprite
                                                           : button->normalSprite;
            Color tint = !button->interactable ? button->disabledColor
                         : button->pressed()   ? button->pressedColor
                                               : button->normalColor;
            if (!own.empty()) {
                sprite = &own;
                // A look of its own replaces the tint, except for the disabled fade.
                if (!button->interactable) color.a *= std::max(tint.a, 0.85f);
            } else {
                // With no sprite for the state, the button's tint multiplies the image's colour,
                // so a white image takes the tint as it is.
                color = Mul(color, tint);
            }
        }
        ImageQuads(*sprite, rt->ScreenRect(), color, image->preserveAspect, image->fillAmount, rt->scale(),
                   out.sprites);
    }
    // After the image, so a label on the same object is drawn over it.
    if (label && glyphs_ && !label->text.empty()) {
        uiScratch_ = label->BuildMesh();
        LabelQuads(uiScratch_, label->outline ? 0.6f : 0.0f, out.sprites);
    }
    for (const ObjectRef& child : o.children())
        if (Object* c = child.get()) DrawCanvasTree(*c, out);
}

void FrameBuilder::DrawGuiCommand(const GUICommand& c, FrameData& out) {
    float h = static_cast<float>(out.height);
    // GUI rectangles measure y down from the top, the sprites up from the bottom: on a screen 1080
    // high, y 100 with height 50 becomes 930.
    Rect r{c.rect.x, h - c.rect.y - c.rect.height, c.rect.width, c.rect.height};
    TextStyle st;
    st.pixelSize = static_cast<float>(c.style.fontSize);
    st.alignment = c.style.alignment;
    st.color = c.style.textColor;
    switch (c.kind) {
        case GUICommand::Kind::Texture:
            ImageQuads(c.picture, r, Color{1, 1, 1, 1}, false, 1, 1, out.sprites);
            break;
        case GUICommand::Kind::Box:
            // A background picture wins over a background colour, and a clear colour draws
            // nothing. The text follows so that it lies on top.
            if (!c.style.background.empty())
                ImageQuads(c.style.background, r, Color{1, 1, 1, 1}, false, 1, 1, out.sprites);
            else if (c.style.backgroundColor.a > 0)
                ImageQuads("", r, c.style.backgroundColor, false, 1, 1, out.sprites);
            TextQuads(c.text, st, r, 0, out.sprites);
            break;
        case GUICommand::Kind::Label:
            TextQuads(c.text, st, r, 0, out.sprites);
            break;
    }
}

// Puts everything on the screen into one draw: canvases first, then the GUI commands, then the
// overlay, each over the one before. It adds to out's lists without clearing them, so a second run
// needs them cut back first.
void FrameBuilder::BuildScreen(World& world, const std::vector<GUICommand>& gui,
                               const std::vector<GUICommand>& overlay, FrameData& out) {
    DrawItem item;
    item.kind = DrawItem::Kind::Sprites;
    item.transparent = true;
    item.first = static_cast<int>(out.sprites.size() / 4);
    std::size_t start = out.sprites.size();

    // Root canvases in their sorting order; nested canvases draw with their parent.
    canvases_.clear();
    world.ForEachUnordered([&](Object& o) {
        if (!o.activeInHierarchy() || !o.Get<Canvas>()) return;
        // Any ancestor with a canvas, not just the direct parent, makes this one nested; listing
        // it here as well would draw it twice.
        for (Object* p = o.parent(); p; p = p->parent())
            if (p->Get<Canvas>()) return;
        canvases_.push_back(&o);
    });
    std::stable_sort(canvases_.begin(), canvases_.end(), [](Object* a, Object* b) {
        int sa = a->Get<Canvas>()->sortingOrder, sb = b->Get<Canvas>()->sortingOrder;
        if (sa != sb) return sa < sb;
        // The world is visited in no set order, so canvases with the same sorting order are told
        // apart by their index to keep their order fixed.
        return a->ref().index() < b->ref().index();
    });
    for (Object* c : canvases_) DrawCanvasTree(*c, out);
    for (const GUICommand& c : gui) DrawGuiCommand(c, out);
    for (const GUICommand& c : overlay) DrawGuiCommand(c, out);
    item.count = static_cast<int>((out.sprites.size() - start) / 4);
    // A screen with no quads adds no item, which saves an empty draw.
    if (item.count > 0) out.screenItems.push_back(item);
}

void FrameBuilder::Build(World& world, const std::vector<GUICommand>& gui,
                         const std::vector<GUICommand>& overlay, FrameData& out) {
    out.Clear();
    // Before any picture is laid out, so ImageQuads slices with the newest borders.
    atlas_.SyncBorders();
    out.width = Screen::width;
    out.height = Screen::height;
    meshReach_.clear();  // a mesh registered again under its name keeps its address
    Collect(world);
    for (Object* c : cameras_) BuildPass(*c->camera, *c, out);
    // Noted just before the screen is laid out, so a different number afterwards shows that the
    // layout itself restarted the cache.
    int generation = glyphs_ ? glyphs_->generation() : 0;
    std::size_t spritesBefore = out.sprites.size();
    BuildScreen(world, gui, overlay, out);
    if (glyphs_ && glyphs_->generation() != generation) {
        // The glyph cache filled up and started over while laying out: lay the screen out once more so
        // every label points at the fresh cache.
        out.sprites.resize(spritesBefore);
        out.screenItems.clear();
        BuildScreen(world, gui, overlay, out);
    }
}

}  // namespace cubi::render
