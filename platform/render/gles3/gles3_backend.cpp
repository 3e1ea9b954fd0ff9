// The GLES 3.0 backend: atlas pages and the glyph cache as textures, one VAO per mesh fed by a shared
// per-frame instance buffer, one sprite stream for everything built from quads. Counts its draws.
#include <GLES3/gl3.h>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifndef __EMSCRIPTEN__
#include <thread>
#endif
#include <unordered_set>

#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/render/frame.h"
#include "platform/render/gles3/compiler_code.h"
#include "platform/render/gles3/program_link.h"
#include "platform/render/gles3/render_target.h"
#include "platform/render/gles3/shaders.h"
#include "platform/render/image_io.h"
#include "platform/render/render_backend.h"
#include "platform/services/log.h"

namespace cubi {

namespace render {
namespace {

// Atlas cells carry 2 px of padding: past a few levels neighbours would bleed into each other.
constexpr int kMaxMipLevel = 4;
constexpr GLenum kTextureMaxAnisotropy = 0x84FE;  // EXT_texture_filter_anisotropic

bool IsSoftwareRenderer() {
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return r && (std::strstr(r, "llvmpipe") || std::strstr(r, "softpipe") || std::strstr(r, "SwiftShader"));
}

struct Program {
    GLuint id = 0;
    bool placeholder = false;
    std::map<std::string, GLint> uniforms;
    GLint U(const char* name) {
        auto it = uniforms.find(name);
        if (it != uniforms.end()) return it->second;
        GLint loc = glGetUniformLocation(id, name);
        uniforms.emplace(name, loc);
        return loc;
    }
};

// A program, or its magenta placeholder (with an error naming the shader) when it does not build.
bool BuildProgram(Program& out, const char* vs, const char* fs, const std::string& name, std::string& error) {
    std::string log;
    out.id = LinkProgram(vs, fs, name, log);
    if (out.id) return true;
    Log::Error(log + " (drawing magenta instead)");
    std::string log2;
    out.id = LinkProgram(vs, shaders::kPlaceholderFragment, name + " placeholder", log2);
    out.placeholder = true;
    if (!out.id) error = log + "; " + log2;
    return out.id != 0;
}

// Mip levels below the first per page. The UI pages are drawn near 1:1 and need none; tiles are seen
// small and at a slant.
int MipLevelsOf(int page) {
    return page == kPageTiles || page == kPageMahjong || page == kPageFruit || page == kPageGalleryTiles
               ? kMaxMipLevel
               : 0;
}

// glibc raises its mmap threshold to the size of each large block freed, up to 32 MB: once a decoded
// page is freed, the driver's textures land in the main heap, where their memory stays with the
// process after they go. A fixed threshold keeps large blocks in mappings of their own, returned when
// freed. The driver's twenty-odd threads allocate little, so they share one heap instead of a heap
// each.
void ReturnFreedMemory() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 20);  // until frames follow each other (KeepHeapTopForFrames)
    mallopt(M_ARENA_MAX, 2);
#endif
}

// A software driver bins each frame in megabytes that its threads free once the frame is on screen.
// While frames follow each other closely the heap keeps that much free at its top for the next one
// (taking it anew from the system every frame costs CPU); after a frame drawn alone, or once the loop
// is idle, anything over a megabyte freed at the top goes back at once.
void KeepHeapTopForFrames(bool frames) {
#ifdef __GLIBC__
    mallopt(M_TRIM_THRESHOLD, frames ? 16 << 20 : 1 << 20);
#else
    (void)frames;
#endif
}

// The atlas index, read at once, and its pages decoding on worker threads (one per page): the pages
// held always from the start, the others when a frame first needs them. A page is handed to GL as
// soon as a frame needs it, or streamed in a few rows at a time between frames.
struct ArtLoader {
    std::string dir;
    Atlas atlas;
    bool haveIndex = false;
    std::string indexError;
    PageImage decoded[kArtPages];
    std::string pageErrors[kArtPages];
    // Where each page is and its size, kept apart from the index, which the backend takes over.
    std::string paths[kArtPages];
    int widths[kArtPages] = {}, heights[kArtPages] = {};
    bool begun[kArtPages] = {};
    std::atomic<bool> done[kArtPages] = {};
#ifndef __EMSCRIPTEN__
    std::thread workers[kArtPages];
#endif

    static std::unique_ptr<ArtLoader> Start(const std::string& dir) {
        ReturnFreedMemory();  // before the first page is decoded
        auto l = std::make_unique<ArtLoader>();
        l->dir = dir;
        l->haveIndex = l->atlas.LoadIndex(dir, l->indexError);
        for (int p = 0; p < kArtPages && l->haveIndex; ++p) {
            l->paths[p] = l->atlas.PagePath(p);
            l->widths[p] = l->atlas.pages()[static_cast<std::size_t>(p)].w;
            l->heights[p] = l->atlas.pages()[static_cast<std::size_t>(p)].h;
        }
        for (int p = 0; p < kArtPages; ++p)
            if (PageHeldAlways(p)) l->Begin(p);
        return l;
    }
    // Starts decoding page p unless it is decoding or decoded already.
    void Begin(int p) {
        if (begun[p]) return;
        Wait(p);
        begun[p] = true;
        done[p] = false;
        pageErrors[p].clear();
        if (!haveIndex || widths[p] <= 0) {
            if (haveIndex) pageErrors[p] = "cannot read atlas page " + paths[p];
            done[p] = true;
            return;
        }
        auto load = [this, p] {
            DecodePage(paths[p], widths[p], heights[p], MipLevelsOf(p), decoded[p], pageErrors[p]);
            done[p] = true;
        };
#ifndef __EMSCRIPTEN__
        workers[p] = std::thread(load);
#else
        load();
#endif
    }
    bool Ready(int p) const {
        return begun[p] && done[p].load();
    }
    void Wait(int p) {
#ifndef __EMSCRIPTEN__
        if (workers[p].joinable()) workers[p].join();
#else
        (void)p;  // decoded on this thread, nothing to wait for
#endif
    }
    // Drops page p so that the next Begin decodes it again.
    void Forget(int p) {
        Wait(p);
        decoded[p] = {};
        begun[p] = false;
    }
    ~ArtLoader() {
        for (int p = 0; p < kArtPages; ++p) Wait(p);
    }
};

std::unique_ptr<ArtLoader>& Preloaded() {
    static std::unique_ptr<ArtLoader> p;
    return p;
}

std::unique_ptr<ArtLoader> TakePreloadedArt(const std::string& dir) {
    std::unique_ptr<ArtLoader>& p = Preloaded();
    if (p && p->dir == dir) return std::move(p);
    p.reset();
    return nullptr;
}

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    bool twoSided = false;
    bool orientFaces = false;
};

class Gles3Backend final : public RenderBackend {
  public:
    ~Gles3Backend() override;
    void Init(const std::string& artDir);
    void Render(World& world) override { Draw(world, true); }
    bool WantsTargetKeepingPixels() const override { return msaa_ == 0; }
    bool RenderIfChanged(World& world) override { return Draw(world, false); }
    void PrepareWhileIdle() override;
    int drawCalls() const override { return drawCalls_; }
    long drawnPixels() const override { return drawnPixels_; }
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& w, int& h) override;
    bool hasGL() const override { return true; }

  private:
    bool Draw(World& world, bool always);
    // Multisampling draws into a framebuffer of our own, which the target's pixels cannot stand for.
    bool DrawsIntoKeptTarget() const { return targetKeepsPixels_ && msaa_ == 0; }
    GpuMesh& MeshFor(const MeshData* key);
    // Uploads up to budget texels of an art page (all of it when budget is 0, waiting for its decoding
    // if need be); true once the page is complete.
    bool UploadPage(int page, long budget);
    void UploadPagesFor(const FrameData& frame);
    void StreamPages();
    // Asked for by PrepareArt in the last few seconds (and not let go since).
    bool Prepared(int page, std::chrono::steady_clock::time_point now) const;
    void TrimHeap();
    void ReleaseCompilerCodeIfGrown();
    void UploadFrame();
    // below: the gradient of a backdrop view under this one, drawn where this view's opaque meshes
    // leave the far plane (see BackdropOnly).
    void DrawPass(const CameraPass& pass, const PixelRect* damage, const DrawItem* below = nullptr);
    void DrawMeshItem(const DrawItem& item, const CameraPass& pass);
    bool DrawnAsPlainBox(const DrawItem& item, const CameraPass& pass) const;
    void SetSpriteState(bool depthTest);
    void DrawQuads(int first, int count);
    void DrawSprites(const DrawItem& item, const Matrix4x4& mvp, bool depthTest);
    // behindMeshes: drawn after the opaque meshes, only where they left the far plane (an opaque gradient).
    void DrawGradient(const DrawItem& item, const CameraPass& pass, bool behindMeshes);
    static bool OpaqueGradient(const CameraPass& pass);
    static bool BackdropOnly(const CameraPass& pass, const CameraPass& next);
    static bool CoversWithOpaqueClear(const CameraPass& pass, int w, int h);
    bool PrepareAhead() override { return WarmNextProgram(); }
    bool WarmNextProgram();
    void BuildPrograms();
    void BindPages();
    void EnsureQuadIndices(int quads);

    Atlas atlas_;
    std::unique_ptr<ArtLoader> loader_;
    struct PageUpload {
        bool started = false, complete = false;
        int level = 0, row = 0;
    };
    PageUpload uploads_[kArtPages];
    std::chrono::steady_clock::time_point pageLastUsed_[kArtPages];
    std::chrono::steady_clock::time_point pagePrepared_[kArtPages];  // when PrepareArt asked for it
    GlyphCache glyphs_;
    int glyphTextureRows_ = 0;
    bool drawing_ = false;  // frames drawn closely after each other since the loop was last idle
    std::chrono::steady_clock::time_point lastUpload_;
    CompilerCodeRelease compilerRelease_;
    bool compilerLoaded_ = true;  // until a release finds no compiler library
    std::unique_ptr<FrameBuilder> builder_;
    FrameData frame_;
    FrameData drawn_;  // the last frame drawn, against which the next is compared
    int drawnGlyphGeneration_ = -1;
    // Bumped by every texture upload that changes what a picture looks like.
    int textureVersion_ = 0, drawnTextureVersion_ = -1;
    std::vector<GUICommand> overlayCommands_;
    Program mesh_, gradient_;
    // The sprite programs by kind of quad, and the uniforms each draw sets.
    enum SpriteProgram { kSpriteImage, kSpriteText, kSpriteFlat, kSpritePrograms };
    Program sprites_[kSpritePrograms];
    GLint spriteMvp_[kSpritePrograms] = {}, imageSampler_ = -1, imageMask_ = -1;
    GLuint textures_[kPageCount] = {};
    std::map<const MeshData*, GpuMesh> meshes_;
    const MeshData plainBox_ = BuildRoundedCube(0, 0);  // the cube for tiles a few pixels wide
    GLuint instanceBuffer_ = 0, spriteBuffer_ = 0, quadIndexBuffer_ = 0, spriteVao_ = 0;
    int quadIndexCapacity_ = 0;
    int drawCalls_ = 0;
    bool software_ = false, anisotropy_ = false;
    int lastW_ = 0, lastH_ = 0;
    int drawnW_ = 0, drawnH_ = 0;  // the size of the last frame drawn
    GLuint resolveFbo_ = 0, resolveColor_ = 0;
    int resolveW_ = 0, resolveH_ = 0;
    // Anti-aliasing: the frame is drawn into a multisampled framebuffer of our own and resolved into
    // the target, so windows and offscreen targets alike can stay single-sampled.
    int msaa_ = 0;
    RenderTarget msaaTarget_;
    int msaaW_ = 0, msaaH_ = 0;
    bool BindMsaaTarget(int w, int h);
    // Windowed frames are drawn into a target of our own that outlives the swap, so a frame that
    // changes only a part of the screen (a clock label) redraws just that part.
    RenderTarget keptTarget_;
    int keptW_ = 0, keptH_ = 0, keptSamples_ = -1;
    bool keptValid_ = false, keptBroken_ = false, keptReady_ = false;
    bool programsBuilt_ = false;
    // WarmNextProgram's list: the gradient, the three quad programs, a depth clear of part of the screen,
    // then the tiles, opaque and see-through.
    enum WarmStep {
        kWarmGradient,
        kWarmPartialClear = kWarmGradient + 1 + kSpritePrograms,
        kWarmMeshOpaque,
        kWarmMeshSeeThrough,
        kWarmSteps
    };
    int programsWarmed_ = 0;
    std::chrono::steady_clock::duration lastDrawCost_{};  // wall time of the last Draw
    long drawnPixels_ = 0;
    bool BindKeptTarget(int w, int h);
    void PrepareKeptTarget();
    std::unordered_set<GLenum> reportedErrors_;
};

Gles3Backend::~Gles3Backend() {
    builder_.reset();
    for (auto& [m, g] : meshes_) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    glDeleteVertexArrays(1, &spriteVao_);
    GLuint buffers[3] = {instanceBuffer_, spriteBuffer_, quadIndexBuffer_};
    glDeleteBuffers(3, buffers);
    glDeleteTextures(kPageCount, textures_);
    msaaTarget_.Release();
    keptTarget_.Release();
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    if (resolveColor_) glDeleteRenderbuffers(1, &resolveColor_);
    if (mesh_.id) glDeleteProgram(mesh_.id);
    for (Program& p : sprites_)
        if (p.id) glDeleteProgram(p.id);
    if (gradient_.id) glDeleteProgram(gradient_.id);
}

bool Gles3Backend::UploadPage(int page, long budget) {
    PageUpload& u = uploads_[page];
    if (u.complete) return true;
    if (budget > 0 && !loader_->Ready(page)) return false;
    loader_->Begin(page);
    loader_->Wait(page);
    PageImage& img = loader_->decoded[page];
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + page));
    glBindTexture(GL_TEXTURE_2D, textures_[page]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!u.started) {
        u.started = true;
        const int levels = 1 + static_cast<int>(img.mips.size());
        if (img.w > 0 && img.h > 0 && !img.rgba.empty()) {
            // All levels allocated at once: specifying them one by one makes drivers rebuild the
            // texture, with a copy of the whole page, as each new level arrives.
            glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, img.w, img.h);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
            // A software rasteriser reads one mip level instead of blending two: about 6 % less CPU in
            // the menu, for a difference hard to see at tile sizes.
            const GLint mipped = software_ ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, levels > 1 ? mipped : GL_LINEAR);
        } else {
            const std::uint8_t magenta[4] = {255, 0, 255, 255};
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, magenta);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            u.level = levels;  // nothing more to send
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        if (MipLevelsOf(page) > 0 && anisotropy_) glTexParameterf(GL_TEXTURE_2D, kTextureMaxAnisotropy, 4.0f);
    }
    long sent = 0;
    while (u.level <= static_cast<int>(img.mips.size())) {
        std::vector<std::uint8_t>& pixels = u.level == 0 ? img.rgba : img.mips[u.level - 1].rgba;
        const int w = u.level == 0 ? img.w : img.mips[u.level - 1].w;
        const int h = u.level == 0 ? img.h : img.mips[u.level - 1].h;
        int rows = h - u.row;
        if (budget > 0) rows = std::clamp(static_cast<int>((budget - sent) / w), 1, rows);
        glTexSubImage2D(GL_TEXTURE_2D, u.level, 0, u.row, w, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                        pixels.data() + static_cast<std::size_t>(u.row) * static_cast<std::size_t>(w) * 4);
        sent += static_cast<long>(rows) * w;
        u.row += rows;
        if (u.row == h) {
            std::vector<std::uint8_t>().swap(pixels);  // on the GPU now
            ++u.level, u.row = 0;
        }
        if (budget > 0 && sent >= budget) break;
    }
    if (u.level <= static_cast<int>(img.mips.size())) return false;
    u.complete = true;
    img = {};
    if (!loader_->pageErrors[page].empty()) Log::Error(loader_->pageErrors[page]);
    if (PageHeldAlways(page) && uploads_[kPageTiles].complete && uploads_[kPageUi].complete) TrimHeap();
    return true;
}

void Gles3Backend::UploadPagesFor(const FrameData& frame) {
    bool need[kArtPages] = {};
    for (const CameraPass& pass : frame.passes)
        for (const DrawItem& item : pass.items)
            if (item.kind == DrawItem::Kind::Mesh && item.page >= 0 && item.page < kArtPages)
                for (int i = item.first; i < item.first + item.count && !need[item.page]; ++i)
                    need[item.page] = frame.instances[static_cast<std::size_t>(i)].uv[2] != 0;
    for (const SpriteVertex& v : frame.sprites)
        if (v.extra[1] == static_cast<std::uint8_t>(SpriteMode::Image) && v.extra[0] < kArtPages)
            need[v.extra[0]] = true;
    // Pages a screen about to be shown asked for start decoding now; unknown names are ignored.
    const auto now = std::chrono::steady_clock::now();
    for (const std::string& name : TakePreparedArt()) {
        if (!atlas_.Has(name)) continue;
        const int p = atlas_.Find(name)->page;
        if (p < 0 || p >= kArtPages || PageHeldAlways(p) || uploads_[p].complete) continue;
        loader_->Begin(p);
        pagePrepared_[p] = now;
    }
    // Pages a scene needs at once (the menu's, a style's faces) decode side by side.
    for (int p = 0; p < kArtPages; ++p)
        if (need[p] && !uploads_[p].complete) loader_->Begin(p);
    for (int p = 0; p < kArtPages; ++p)
        if (need[p] && !uploads_[p].complete && UploadPage(p, 0)) ++textureVersion_;
    // A page loaded when drawn goes once no frame has drawn from it for a while (its scene was left);
    // one prepared is kept a while longer, for the screen that asked for it to come.
    bool dropped = false;
    for (int p = 0; p < kArtPages; ++p) {
        if (need[p]) {
            pageLastUsed_[p] = now;
        } else if (!PageHeldAlways(p) && loader_->begun[p] &&
                   now - pageLastUsed_[p] > std::chrono::seconds(2) && !Prepared(p, now)) {
            glDeleteTextures(1, &textures_[p]);
            glGenTextures(1, &textures_[p]);
            uploads_[p] = {};
            loader_->Forget(p);
            dropped = true;
        }
    }
    if (dropped) TrimHeap();
}

void Gles3Backend::StreamPages() {
    // About a millisecond of copying on a software driver, so streaming never makes a frame long.
    constexpr long kTexelsPerFrame = 256 * 1024;
    // Not a change anyone sees: a frame that uses a page uploads the rest of it at once first.
    for (int p : {kPageUi, kPageTiles})
        if (!uploads_[p].complete) {
            UploadPage(p, kTexelsPerFrame);
            return;
        }
    // Then the pages a screen about to come asked for, once decoded, so its first frame finds them sent.
    const auto now = std::chrono::steady_clock::now();
    for (int p = 0; p < kArtPages; ++p)
        if (!uploads_[p].complete && Prepared(p, now) && loader_->Ready(p)) {
            UploadPage(p, kTexelsPerFrame);
            return;
        }
}

bool Gles3Backend::Prepared(int page, std::chrono::steady_clock::time_point now) const {
    return loader_->begun[page] && now - pagePrepared_[page] < std::chrono::seconds(10);
}

void Gles3Backend::TrimHeap() {
#ifdef __GLIBC__
    // Decoded pages are the largest allocations of a run; hand their memory back to the system
    // instead of keeping it in the allocator's free lists.
    malloc_trim(0);
#endif
}

void Gles3Backend::Init(const std::string& artDir) {
    // Decoding the pages is the longest part of start-up: it runs on workers, begun by PreloadArt
    // (before the window opened) or here, while this thread opens the fonts and draws the first frames.
    loader_ = TakePreloadedArt(artDir);
    if (!loader_) loader_ = ArtLoader::Start(artDir);
    std::string fontError;
    if (!glyphs_.Init(fontError)) Log::Error(fontError + "; text draws as magenta boxes");
    // The index (with every picture's place) is ready; the workers only fill in the pages' pixels.
    atlas_ = std::move(loader_->atlas);
    glGenTextures(kPageCount, textures_);
    // Drawing goes on without pictures: each one then shows as the magenta placeholder.
    if (!loader_->haveIndex) Log::Error("no pictures: " + loader_->indexError);
    // Tiles are often seen at a slant (tops and sides of the cubes), where anisotropic filtering keeps
    // them sharp. Software rasterisers pay tens of times the frame cost for it, so they go without.
    bool aniso = false;
    if (const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)))
        aniso = std::strstr(ext, "GL_EXT_texture_filter_anisotropic") != nullptr;
    software_ = IsSoftwareRenderer();
    anisotropy_ = aniso && !software_;
    // 4x on GPUs; software rasterisers pay more than double the frame for it. $CUBI_MSAA overrides.
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const char* msaaEnv = std::getenv("CUBI_MSAA");
    msaa_ = std::clamp(msaaEnv && *msaaEnv ? std::atoi(msaaEnv)
                       : software_         ? 0
                                           : 4,
                       0, static_cast<int>(maxSamples));
    glBindTexture(GL_TEXTURE_2D, textures_[kPageFont]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The cache holds only the rows it has filled; rows below them are sent as glyphs arrive there.
    glyphTextureRows_ = glyphs_.height();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, glyphs_.size(), glyphTextureRows_, 0, GL_RG, GL_UNSIGNED_BYTE,
                 nullptr);
    if (glyphs_.rows() > 0)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, glyphs_.size(), glyphs_.rows(), GL_RG, GL_UNSIGNED_BYTE,
                        glyphs_.pixels().data());
    int y0, y1;
    glyphs_.TakeDirtyRows(y0, y1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenBuffers(1, &instanceBuffer_);
    glGenBuffers(1, &spriteBuffer_);
    glGenBuffers(1, &quadIndexBuffer_);
    glGenVertexArrays(1, &spriteVao_);
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
    const GLsizei stride = sizeof(SpriteVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(SpriteVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(SpriteVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(SpriteVertex, extra)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
    EnsureQuadIndices(4096);
    glBindVertexArray(0);

    builder_ = std::make_unique<FrameBuilder>(atlas_, &glyphs_);
}

// Built when a frame first draws something: the first picture is often a plain clear, which then
// reaches the screen some ten milliseconds sooner.
void Gles3Backend::BuildPrograms() {
    if (programsBuilt_) return;
    programsBuilt_ = true;
    std::string error;
    const char* const spriteFragments[kSpritePrograms] = {
        shaders::kSpriteImageFragment, shaders::kSpriteTextFragment, shaders::kSpriteFlatFragment};
    const char* const spriteNames[kSpritePrograms] = {"sprite image", "sprite text", "sprite flat"};
    const std::string meshVertex = shaders::MeshVertex(software_),
                      meshFragment = shaders::MeshFragment(software_);
    bool built = BuildProgram(mesh_, meshVertex.c_str(), meshFragment.c_str(), "mesh", error);
    for (int k = 0; k < kSpritePrograms; ++k)
        built =
            BuildProgram(sprites_[k], shaders::kSpriteVertex, spriteFragments[k], spriteNames[k], error) &&
            built;
    built = BuildProgram(gradient_, shaders::kSpriteVertex, shaders::kGradientFragment, "gradient", error) &&
            built;
    // Not even the magenta stand-in links: the GL is broken, and frames come out blank.
    if (!built) Log::Error("cannot build the drawing programs: " + error);
    for (int k = 0; k < kSpritePrograms; ++k) spriteMvp_[k] = sprites_[k].U("uMVP");
    imageSampler_ = sprites_[kSpriteImage].U("uImage");
    imageMask_ = sprites_[kSpriteImage].U("uMask");
    glUseProgram(sprites_[kSpriteText].id);
    glUniform1i(sprites_[kSpriteText].U("uFont"), kPageFont);
}

void Gles3Backend::EnsureQuadIndices(int quads) {
    if (quads <= quadIndexCapacity_) return;
    int n = std::max(quads, quadIndexCapacity_ * 2);
    std::vector<std::uint32_t> idx(static_cast<std::size_t>(n) * 6);
    for (int q = 0; q < n; ++q) {
        auto b = static_cast<std::uint32_t>(q * 4);
        std::uint32_t* o = &idx[static_cast<std::size_t>(q) * 6];
        o[0] = b, o[1] = b + 1, o[2] = b + 2, o[3] = b, o[4] = b + 2, o[5] = b + 3;
    }
    // The sprite VAO keeps this buffer as its element array.
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)),
                 idx.data(), GL_STATIC_DRAW);
    quadIndexCapacity_ = n;
}

GpuMesh& Gles3Backend::MeshFor(const MeshData* key) {
    auto it = meshes_.find(key);
    if (it != meshes_.end()) return it->second;
    // Software rasterisers shade vertices on the CPU: there the cubes get one row per rounded edge
    // instead of three, which at tile sizes looks the same and halves the frame.
    MeshData light;
    const MeshData* mesh = key;
    if (software_ && key == FindMesh("cube")) {
        light = BuildRoundedCube(0.07f, 1);
        mesh = &light;
    }
    GpuMesh g;
    g.twoSided = mesh->twoSided;
    g.orientFaces = mesh->orientFaces;
    g.indexCount = static_cast<GLsizei>(mesh->indices.size());
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(MeshVertex)),
                 mesh->vertices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, px)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, nx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, u)));
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, rx)));
    glEnableVertexAttribArray(9);
    glVertexAttribPointer(9, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, ux)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint16_t)), mesh->indices.data(),
                 GL_STATIC_DRAW);
    for (GLuint a = 3; a <= 7; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return meshes_.emplace(key, g).first->second;
}

void Gles3Backend::UploadFrame() {
    const auto now = std::chrono::steady_clock::now();
    const bool closely = now - lastUpload_ < std::chrono::milliseconds(100);
    lastUpload_ = now;
    if (closely != drawing_) {
        drawing_ = closely;
        KeepHeapTopForFrames(closely);
    }
    if (!frame_.instances.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame_.instances.size() * sizeof(Instance)),
                     frame_.instances.data(), GL_STREAM_DRAW);
    }
    if (!frame_.sprites.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame_.sprites.size() * sizeof(SpriteVertex)),
                     frame_.sprites.data(), GL_STREAM_DRAW);
        EnsureQuadIndices(static_cast<int>(frame_.sprites.size() / 4));
    }
    int y0, y1;
    if (glyphs_.height() != glyphTextureRows_) {
        // The cache grew taller: a texture of the new height, sent again from the top.
        glyphTextureRows_ = glyphs_.height();
        glBindTexture(GL_TEXTURE_2D, textures_[kPageFont]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, glyphs_.size(), glyphTextureRows_, 0, GL_RG, GL_UNSIGNED_BYTE,
                     nullptr);
        glyphs_.TakeDirtyRows(y0, y1);
        y0 = 0, y1 = glyphs_.rows();
    } else if (!glyphs_.TakeDirtyRows(y0, y1)) {
        y0 = y1 = 0;
    }
    if (y1 > y0) {
        glBindTexture(GL_TEXTURE_2D, textures_[kPageFont]);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, glyphs_.size(), y1 - y0, GL_RG, GL_UNSIGNED_BYTE,
                        glyphs_.pixels().data() +
                            static_cast<std::size_t>(y0) * static_cast<std::size_t>(glyphs_.size()) * 2);
    }
}

// Software rasterisers shade every vertex on this thread: tiles drawn this small (the miniatures of a
// grid of levels) are plain boxes, whose rounded edges would be under a pixel wide.
constexpr float kPlainBoxBelowPixels = 14;

bool Gles3Backend::DrawnAsPlainBox(const DrawItem& item, const CameraPass& pass) const {
    if (!software_ || pass.vh <= 0 || item.billboard || item.mesh != FindMesh("cube")) return false;
    const Matrix4x4& vp = pass.viewProj;
    // Pixels a unit covers at clip depth 1: the projection's vertical scale over half the viewport.
    const float pixelsAtUnitDepth =
        Vector3{vp.At(1, 0), vp.At(1, 1), vp.At(1, 2)}.Magnitude() * static_cast<float>(pass.vh) * 0.5f;
    for (int i = item.first; i < item.first + item.count; ++i) {
        const Instance& in = frame_.instances[static_cast<std::size_t>(i)];
        const float w = vp.At(3, 0) * in.row[0][3] + vp.At(3, 1) * in.row[1][3] + vp.At(3, 2) * in.row[2][3] +
                        vp.At(3, 3);
        float side = 0;
        for (int c = 0; c < 3; ++c)
            side = std::max(side, Vector3{in.row[0][c], in.row[1][c], in.row[2][c]}.Magnitude());
        if (w <= 1e-4f || side * pixelsAtUnitDepth >= kPlainBoxBelowPixels * w) return false;
    }
    return true;
}

void Gles3Backend::DrawMeshItem(const DrawItem& item, const CameraPass& pass) {
    GpuMesh& g = DrawnAsPlainBox(item, pass) ? MeshFor(&plainBox_) : MeshFor(item.mesh);
    glUseProgram(mesh_.id);
    glUniformMatrix4fv(mesh_.U("uViewProj"), 1, GL_FALSE, pass.viewProj.m.data());
    glUniform3f(mesh_.U("uCamRight"), pass.right.x, pass.right.y, pass.right.z);
    glUniform3f(mesh_.U("uCamUp"), pass.up.x, pass.up.y, pass.up.z);
    glUniform3f(mesh_.U("uCamForward"), pass.forward.x, pass.forward.y, pass.forward.z);
    glUniform3f(mesh_.U("uCamPos"), pass.position.x, pass.position.y, pass.position.z);
    glUniform3f(mesh_.U("uToLight"), pass.toLight.x, pass.toLight.y, pass.toLight.z);
    glUniform3f(mesh_.U("uLightColor"), pass.lightColor.r, pass.lightColor.g, pass.lightColor.b);
    glUniform3f(mesh_.U("uAmbient"), pass.ambient.r, pass.ambient.g, pass.ambient.b);
    glUniform1i(mesh_.U("uBillboard"), item.billboard ? 1 : 0);
    glUniform1i(mesh_.U("uLit"), item.lit ? 1 : 0);
    glUniform1i(mesh_.U("uOrientFaces"), g.orientFaces ? 1 : 0);
    glUniform1i(mesh_.U("uTwoSided"), g.twoSided || item.billboard ? 1 : 0);
    glUniform1i(mesh_.U("uTex"), item.page);

    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const GLsizei stride = sizeof(Instance);
    const std::size_t base = static_cast<std::size_t>(item.first) * sizeof(Instance);
    for (int r = 0; r < 3; ++r)
        glVertexAttribPointer(
            static_cast<GLuint>(3 + r), 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<void*>(base + offsetof(Instance, row) + static_cast<std::size_t>(r) * 16));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(Instance, color)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(Instance, uv)));

    if (g.twoSided || item.billboard)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    // Without the usual test, a mesh shows only where something nearer hides it.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(item.depthTest ? GL_LEQUAL : GL_GREATER);
    if (item.transparent) {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -2.0f);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_SHORT, nullptr, item.count);
    glDepthFunc(GL_LEQUAL);
    ++drawCalls_;
}

// Each page on the texture unit of its number, where the programs' samplers look.
void Gles3Backend::BindPages() {
    for (int p = 0; p < kPageCount; ++p) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + p));
        glBindTexture(GL_TEXTURE_2D, textures_[p]);
    }
}

void Gles3Backend::SetSpriteState(bool depthTest) {
    glBindVertexArray(spriteVao_);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    if (depthTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
}

void Gles3Backend::DrawQuads(int first, int count) {
    glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::size_t>(first) * 6 * sizeof(std::uint32_t)));
    ++drawCalls_;
}

// The batch in runs of quads of one kind (and one page, for pictures), each with its program.
void Gles3Backend::DrawSprites(const DrawItem& item, const Matrix4x4& mvp, bool depthTest) {
    SetSpriteState(depthTest);
    const std::vector<SpriteVertex>& v = frame_.sprites;
    const int end = std::min(item.first + item.count, static_cast<int>(v.size() / 4));
    auto kindOf = [&](int quad) {
        const std::uint8_t* extra = v[static_cast<std::size_t>(quad) * 4].extra;
        const int mode = extra[1];
        if (mode == static_cast<int>(SpriteMode::Text)) return std::pair{kSpriteText, 0};
        if (mode == static_cast<int>(SpriteMode::Flat)) return std::pair{kSpriteFlat, 0};
        return std::pair{kSpriteImage, std::min<int>(extra[0], kPageFont)};
    };
    int current = -1;
    for (int q = item.first; q < end;) {
        const auto kind = kindOf(q);
        int run = q + 1;
        while (run < end && kindOf(run) == kind) ++run;
        if (kind.first != current) {
            current = kind.first;
            glUseProgram(sprites_[current].id);
            glUniformMatrix4fv(spriteMvp_[current], 1, GL_FALSE, mvp.m.data());
        }
        if (current == kSpriteImage) {
            glUniform1i(imageSampler_, kind.second);
            glUniform1i(imageMask_, kind.second == kPageFont ? 1 : 0);
        }
        DrawQuads(q, run - q);
        q = run;
    }
}

// A software driver builds a program's machine code on its first draw, and a triangle set-up for each
// layout of inputs, milliseconds apiece on this thread. The screen programs and the tiles' are built a
// step at a time (on an unchanged frame, or in the spare time before a frame's slot) with an empty draw,
// so the first frames of the next scene do not wait for them.
bool Gles3Backend::WarmNextProgram() {
    if (!software_ || programsWarmed_ >= kWarmSteps) return false;
    if (!programsBuilt_) {
        BuildPrograms();  // this turn's work
        return true;
    }
    // The machine code depends on the textures read and on the state a draw meets, so each warm-up
    // draws as a frame would: pages bound as a frame binds them, then the same call a frame makes. A
    // blank quad, or a cube collapsed to a point, covers no pixel; the next frame sends its own again.
    const int step = programsWarmed_;
    const bool mesh = step >= kWarmMeshOpaque;
    const MeshData* cube = mesh ? FindMesh("cube") : nullptr;
    if (mesh && (!cube || !uploads_[kPageTiles].complete)) return false;  // tried again later
    ++programsWarmed_;
    BindPages();
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    if (step == kWarmPartialClear) {
        // A view redrawn only where it changed clears depth there alone, which a software driver
        // draws as a quad of its own: the one pixel inside the scissor, which every view clears anew.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
    } else if (mesh) {
        const Instance collapsed{};
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        glBufferData(GL_ARRAY_BUFFER, sizeof(collapsed), &collapsed, GL_STREAM_DRAW);
        DrawItem item;
        item.mesh = cube;
        item.transparent = step == kWarmMeshSeeThrough;
        item.count = 1;
        DrawMeshItem(item, CameraPass{});
    } else {
        const SpriteVertex blank[4] = {};
        glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
        glBufferData(GL_ARRAY_BUFFER, sizeof(blank), blank, GL_STREAM_DRAW);
        EnsureQuadIndices(1);
        DrawItem quad;
        quad.kind = DrawItem::Kind::Sprites;
        quad.count = 1;
        if (step == kWarmGradient) {
            // As an opaque clear draws it, behind the meshes: every scene after the first has one.
            CameraPass pixel;
            pixel.vw = pixel.vh = 1;
            DrawGradient(quad, pixel, true);
        } else {
            static constexpr int kOrder[kSpritePrograms] = {kSpriteImage, kSpriteText, kSpriteFlat};
            const int program = kOrder[step - kWarmGradient - 1];
            SetSpriteState(false);
            glUseProgram(sprites_[program].id);
            if (program == kSpriteImage) {
                glUniform1i(imageSampler_, kPageUi);
                glUniform1i(imageMask_, 0);
            }
            DrawQuads(0, 1);
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    return true;
}

bool Gles3Backend::OpaqueGradient(const CameraPass& pass) {
    return pass.clear == Camera::Clear::Gradient && pass.background.a >= 1 && pass.background2.a >= 1;
}

bool Gles3Backend::CoversWithOpaqueClear(const CameraPass& pass, int w, int h) {
    const bool opaque = pass.clear == Camera::Clear::SolidColor || OpaqueGradient(pass);
    return opaque && pass.vx == 0 && pass.vy == 0 && pass.vw == w && pass.vh == h;
}

void Gles3Backend::DrawGradient(const DrawItem& item, const CameraPass& pass, bool behindMeshes) {
    SetSpriteState(behindMeshes);
    Matrix4x4 local =
        Matrix4x4::Ortho(static_cast<float>(pass.vx), static_cast<float>(pass.vx + pass.vw),
                         static_cast<float>(pass.vy), static_cast<float>(pass.vy + pass.vh), -1, 1);
    if (behindMeshes) {
        // At the far plane, which the depth clear left wherever no mesh was drawn; opaque, so nothing
        // beneath needs reading.
        local.At(2, 2) = 0;
        local.At(2, 3) = 1;
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
    }
    glUseProgram(gradient_.id);
    glUniformMatrix4fv(gradient_.U("uMVP"), 1, GL_FALSE, local.m.data());
    glUniform4f(gradient_.U("uViewport"), static_cast<float>(pass.vx), static_cast<float>(pass.vy),
                static_cast<float>(pass.vw), static_cast<float>(pass.vh));
    glUniform1f(gradient_.U("uVignette"), 0.35f);
    DrawQuads(item.first, item.count);
}

// A view that draws nothing but an opaque gradient, under a view of the same rectangle that clears
// only depth (the menu's backdrop under its showcase): the two draw as one view, the gradient after
// the upper view's opaque meshes, so the pixels they cover are not shaded twice.
bool Gles3Backend::BackdropOnly(const CameraPass& pass, const CameraPass& next) {
    return OpaqueGradient(pass) && pass.items.size() == 1 && pass.items.front().screenSpace &&
           next.clear == Camera::Clear::DepthOnly && next.vx == pass.vx && next.vy == pass.vy &&
           next.vw == pass.vw && next.vh == pass.vh;
}

void Gles3Backend::DrawPass(const CameraPass& pass, const PixelRect* damage, const DrawItem* below) {
    glViewport(pass.vx, pass.vy, pass.vw, pass.vh);
    if (damage) {
        const int x0 = std::max(pass.vx, damage->x0), y0 = std::max(pass.vy, damage->y0);
        const int x1 = std::min(pass.vx + pass.vw, damage->x1), y1 = std::min(pass.vy + pass.vh, damage->y1);
        glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
    } else {
        glScissor(pass.vx, pass.vy, pass.vw, pass.vh);
    }
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    switch (pass.clear) {
        case Camera::Clear::SolidColor:
            glClearColor(pass.background.r, pass.background.g, pass.background.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case Camera::Clear::Gradient:
        case Camera::Clear::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case Camera::Clear::Nothing:
            break;
    }
    if (damage)
        glScissor(damage->x0, damage->y0, damage->x1 - damage->x0, damage->y1 - damage->y0);
    else
        glDisable(GL_SCISSOR_TEST);
    // An opaque gradient waits until the opaque meshes are drawn, then fills only the pixels they left
    // at the far plane: what they cover is not shaded twice.
    const DrawItem* gradientBehind = below;
    for (const DrawItem& item : pass.items) {
        const bool opaqueMesh = item.kind == DrawItem::Kind::Mesh && !item.transparent && item.depthTest;
        if (gradientBehind && !opaqueMesh) {
            DrawGradient(*gradientBehind, pass, true);
            gradientBehind = nullptr;
        }
        if (item.kind == DrawItem::Kind::Mesh)
            DrawMeshItem(item, pass);
        else if (item.screenSpace && OpaqueGradient(pass))
            gradientBehind = &item;
        else if (item.screenSpace)
            DrawGradient(item, pass, false);
        else
            DrawSprites(item, pass.viewProj, true);
    }
    if (gradientBehind) DrawGradient(*gradientBehind, pass, true);
}

bool Gles3Backend::BindMsaaTarget(int w, int h) {
    if (msaa_ <= 0) return false;
    GLint targetSamples = 0;
    glGetIntegerv(GL_SAMPLES, &targetSamples);
    if (targetSamples > 0) return false;  // the target multisamples by itself
    if (w != msaaW_ || h != msaaH_) {
        if (msaaTarget_.Allocate(msaa_, w, h) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error("multisampled framebuffer unavailable; drawing without anti-aliasing");
            msaa_ = 0;
            return false;
        }
        msaaW_ = w, msaaH_ = h;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, msaaTarget_.framebuffer());
    return true;
}

bool Gles3Backend::BindKeptTarget(int w, int h) {
    if (keptBroken_) return false;
    GLint windowSamples = 0;
    glGetIntegerv(GL_SAMPLES, &windowSamples);
    const int samples = windowSamples > 0 ? 0 : msaa_;
    if (w != keptW_ || h != keptH_ || samples != keptSamples_) {
        keptValid_ = false;
        if (keptTarget_.Allocate(samples, w, h) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error("no framebuffer of our own; every frame redraws the whole screen");
            keptTarget_.Release();
            keptW_ = keptH_ = 0, keptSamples_ = -1;
            keptBroken_ = true;
            return false;
        }
        keptW_ = w, keptH_ = h, keptSamples_ = samples;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, keptTarget_.framebuffer());
    return true;
}

// The driver compiles as frames draw new kinds of things; once the process has grown, the compiler's
// code goes back until the next compile. Checked between frames, a few times a second, from the
// second frame on: the first one is waited for.
void Gles3Backend::ReleaseCompilerCodeIfGrown() {
    if (drawnTextureVersion_ < 0) return;
    const double now =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    if (!compilerLoaded_ || !compilerRelease_.Checking(now) || !compilerRelease_.Due(now, ResidentBytes()))
        return;
    compilerLoaded_ = ReleaseCompilerCode() > 0;
    compilerRelease_.Released(ResidentBytes());
}

void Gles3Backend::PrepareWhileIdle() {
    if (drawing_) {
        drawing_ = false;
        KeepHeapTopForFrames(false);
        TrimHeap();
    }
    PrepareKeptTarget();
}

void Gles3Backend::PrepareKeptTarget() {
    const int w = Screen::width, h = Screen::height;
    if (keptReady_ || keptBroken_ || DrawsIntoKeptTarget() || w <= 0 || h <= 0) return;
    // The first copy from our own framebuffer costs a software driver a shader build of tens of
    // milliseconds: done now, on one pixel of the hidden back buffer, no frame waits for it.
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    if (!BindKeptTarget(w, h)) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, keptTarget_.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
    glBlitFramebuffer(0, 0, 1, 1, 0, 0, 1, 1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glFinish();
    keptReady_ = true;
}

bool Gles3Backend::Draw(World& world, bool always) {
    const auto started = std::chrono::steady_clock::now();
    ReleaseCompilerCodeIfGrown();
    const int w = Screen::width, h = Screen::height;
    if (w <= 0 || h <= 0) {  // minimised: nothing to draw into
        drawCalls_ = 0;
        lastW_ = w, lastH_ = h;
        invalid_ = true;
        return false;
    }
    overlayCommands_.clear();
    if (overlay_) overlay_(overlayCommands_);
    builder_->Build(world, GUI::Commands(), overlayCommands_, frame_);
    UploadPagesFor(frame_);
    // Pages the first picture does not show wait until it is on screen.
    if (drawnTextureVersion_ >= 0) StreamPages();
    // A cache that started over may reuse coordinates for other glyphs, so equal lists would lie.
    const bool unchanged = !invalid_ && drawnGlyphGeneration_ == glyphs_.generation() &&
                           drawnTextureVersion_ == textureVersion_ && SameFrame(frame_, drawn_);
    if (unchanged && !always) {
        // A still frame with time to spare (streaming took little or none) builds the next program.
        if (std::chrono::steady_clock::now() - started < std::chrono::milliseconds(3)) WarmNextProgram();
        lastDrawCost_ = std::chrono::steady_clock::now() - started;
        return false;
    }
    // So does a frame after a cheap one, which leaves most of its slot free (a loading bar, a fade),
    // but not a scene's first: that one builds what the scene shows.
    if (!always && world.sceneFrames() > 1 && lastDrawCost_ < std::chrono::milliseconds(4)) WarmNextProgram();
    drawCalls_ = 0;
    // A window learns its new size from the driver at a swap: the first frame after the window changed
    // size can go to a buffer of the old one, so the frame after it is drawn whole as well.
    const bool newSize = drawnW_ > 0 && (w != drawnW_ || h != drawnH_);
    drawnW_ = w, drawnH_ = h;
    lastW_ = w, lastH_ = h;
    bool drawsSomething = !frame_.screenItems.empty();
    for (const CameraPass& pass : frame_.passes) drawsSomething = drawsSomething || !pass.items.empty();
    if (drawsSomething) BuildPrograms();
    UploadFrame();
    BindPages();
    // The change covers a small part of the screen: redraw that part alone.
    PixelRect damage;
    const bool smallChange = !always && !invalid_ && drawnGlyphGeneration_ == glyphs_.generation() &&
                             drawnTextureVersion_ == textureVersion_ &&
                             ScreenDamage(frame_, drawn_, damage) &&
                             damage.Area() * 2 < static_cast<long>(w) * h;
    // A target that keeps its pixels is drawn into directly; otherwise the frame is kept in a
    // framebuffer of our own and copied out whole.
    const bool direct = !always && DrawsIntoKeptTarget();
    // A scene that never rests (a turning showcase) never idles to get the kept frame ready: pay for it
    // once now, before this frame overwrites the pixel it touches.
    if (smallChange && !direct && !keptReady_) PrepareKeptTarget();
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    const bool kept = !always && !direct && keptReady_ && BindKeptTarget(w, h);
    const bool msaa = !kept && BindMsaaTarget(w, h);
    const bool partial = smallChange && (direct || (kept && keptValid_));
    const PixelRect* clip = partial ? &damage : nullptr;
    drawnPixels_ = partial ? damage.Area() : static_cast<long>(w) * h;
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    if (clip) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(clip->x0, clip->y0, clip->x1 - clip->x0, clip->y1 - clip->y0);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glViewport(0, 0, w, h);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // A first view over the whole screen that clears to opaque colour sets every pixel itself.
    const bool viewFillsScreen = !frame_.passes.empty() && CoversWithOpaqueClear(frame_.passes.front(), w, h);
    if (!viewFillsScreen) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (std::size_t i = 0; i < frame_.passes.size(); ++i) {
        const CameraPass& pass = frame_.passes[i];
        if (i + 1 < frame_.passes.size() && BackdropOnly(pass, frame_.passes[i + 1]))
            DrawPass(frame_.passes[++i], clip, &pass.items.front());
        else
            DrawPass(pass, clip);
    }
    glViewport(0, 0, w, h);
    Matrix4x4 screen = Matrix4x4::Ortho(0, static_cast<float>(w), 0, static_cast<float>(h), -1, 1);
    for (const DrawItem& item : frame_.screenItems) DrawSprites(item, screen, false);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    if (kept) {
        // The whole kept frame goes to the target (resolved where it multisamples): what the target
        // held before the swap is gone.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, keptTarget_.framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        keptValid_ = glGetError() == GL_NO_ERROR;
        if (!keptValid_) {
            // E.g. a window whose pixel format differs from ours, which resolving a multisampled frame
            // needs to match: try again single-sampled, then give up on keeping frames.
            Log::Error(keptSamples_ > 0 ? "cannot resolve the multisampled frame into the window; drawing "
                                          "without anti-aliasing"
                                        : "cannot copy the frame into the window; drawing into it directly");
            if (keptSamples_ > 0)
                msaa_ = 0;
            else
                keptBroken_ = true;
            keptTarget_.Release();
            keptW_ = keptH_ = 0, keptSamples_ = -1;
            invalid_ = true;
        }
    } else {
        keptValid_ = false;  // this frame went elsewhere
    }
    if (msaa) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaTarget_.framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        const GLenum discard[2] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaTarget_.framebuffer());
        glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, 2, discard);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        if (glGetError() != GL_NO_ERROR) {
            // E.g. a window whose pixel format differs from ours: resolving needs identical formats.
            Log::Error(
                "cannot resolve the multisampled frame into the target; drawing without anti-aliasing");
            msaa_ = 0;
        }
    }
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
        if (reportedErrors_.insert(e).second)
            Log::Error(fmt::format("GL error 0x{:04x} while drawing a frame", e));
    std::swap(frame_, drawn_);
    drawnGlyphGeneration_ = glyphs_.generation();
    drawnTextureVersion_ = textureVersion_;
    invalid_ = (kept && !keptValid_) || newSize;
    lastDrawCost_ = std::chrono::steady_clock::now() - started;
    return true;
}

bool Gles3Backend::ReadPixels(std::vector<std::uint8_t>& rgba, int& w, int& h) {
    w = lastW_, h = lastH_;
    if (w <= 0 || h <= 0) return false;
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    GLint drawFbo = 0, sampleBuffers = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFbo);
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (drawFbo != 0 && sampleBuffers > 0) {
        // A multisampled offscreen target is resolved into a plain one first: it cannot be read directly.
        if (resolveW_ != w || resolveH_ != h) {
            if (!resolveFbo_) {
                glGenFramebuffers(1, &resolveFbo_);
                glGenRenderbuffers(1, &resolveColor_);
            }
            glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
            glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
            resolveW_ = w, resolveH_ = h;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(drawFbo));
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawFbo));
    } else {
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    }
    if (glGetError() != GL_NO_ERROR) return false;
    rgba.resize(rows.size());
    const std::size_t stride = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(&rgba[static_cast<std::size_t>(y) * stride],
                    &rows[static_cast<std::size_t>(h - 1 - y) * stride], stride);
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the frame is opaque
    return true;
}

}  // namespace
}  // namespace render

void PreloadArt(const std::string& artDir) {
    auto& p = render::Preloaded();
    if (!p || p->dir != artDir) p = render::ArtLoader::Start(artDir);
}

std::unique_ptr<RenderBackend> CreateGles3RenderBackend(const std::string& artDir, std::string& error) {
    if (!glGetString(GL_VERSION)) {
        error = "no current GL context";
        return nullptr;
    }
    auto b = std::make_unique<render::Gles3Backend>();
    b->Init(artDir);
    return b;
}

}  // namespace cubi
