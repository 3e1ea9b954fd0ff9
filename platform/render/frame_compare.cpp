// Whether two frames' draw lists would put the same picture on screen, and where they differ when
// only their screen lists do. Cheap next to drawing (a few memcmp over the vertex streams), so an
// unchanged frame can skip the submit and the swap, and a small change can redraw just its part.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/render/frame.h"

namespace cubi::render {

namespace {

// The vertex streams are compared as bytes, which needs them free of padding.
static_assert(sizeof(Instance) == 20 * sizeof(float));
static_assert(sizeof(SpriteVertex) == 5 * sizeof(float) + 8);

template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

bool SameFloats(const float* a, const float* b, std::size_t n) {
    return std::memcmp(a, b, n * sizeof(float)) == 0;
}

bool SameVector(Vector3 a, Vector3 b) {
    const float x[3] = {a.x, a.y, a.z}, y[3] = {b.x, b.y, b.z};
    return SameFloats(x, y, 3);
}

bool SameColor(Color a, Color b) {
    const float x[4] = {a.r, a.g, a.b, a.a}, y[4] = {b.r, b.g, b.b, b.a};
    return SameFloats(x, y, 4);
}

// Field by field: DrawItem has padding, whose bytes are not part of its value.
bool SameItem(const DrawItem& a, const DrawItem& b) {
    return a.kind == b.kind && a.mesh == b.mesh && a.page == b.page && a.lit == b.lit &&
           a.billboard == b.billboard && a.transparent == b.transparent && a.screenSpace == b.screenSpace &&
           a.depthTest == b.depthTest && a.first == b.first && a.count == b.count;
}

bool SameItems(const std::vector<DrawItem>& a, const std::vector<DrawItem>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!SameItem(a[i], b[i])) return false;
    return true;
}

// Every value a pass turns into a uniform or a GL state.
bool SamePass(const CameraPass& a, const CameraPass& b) {
    return a.vx == b.vx && a.vy == b.vy && a.vw == b.vw && a.vh == b.vh && a.clear == b.clear &&
           SameColor(a.background, b.background) && SameColor(a.background2, b.background2) &&
           SameFloats(a.viewProj.m.data(), b.viewProj.m.data(), 16) && SameVector(a.position, b.position) &&
           SameVector(a.right, b.right) && SameVector(a.up, b.up) && SameVector(a.forward, b.forward) &&
           SameVector(a.toLight, b.toLight) && SameColor(a.lightColor, b.lightColor) &&
           SameColor(a.ambient, b.ambient) && SameItems(a.items, b.items);
}

}  // namespace

namespace {

bool SameSprites(const FrameData& a, const FrameData& b, int firstQuad, int quads) {
    const std::size_t at = static_cast<std::size_t>(firstQuad) * 4, n = static_cast<std::size_t>(quads) * 4;
    if (at + n > a.sprites.size() || at + n > b.sprites.size()) return false;
    return n == 0 || std::memcmp(&a.sprites[at], &b.sprites[at], n * sizeof(SpriteVertex)) == 0;
}

// The screen quads in drawing order, as indices of their first vertex.
std::vector<std::size_t> ScreenQuads(const FrameData& f) {
    std::vector<std::size_t> quads;
    for (const DrawItem& item : f.screenItems)
        for (int q = item.first; q < item.first + item.count; ++q)
            quads.push_back(static_cast<std::size_t>(q) * 4);
    return quads;
}

void AddQuad(const FrameData& f, std::size_t at, PixelRect& r, bool& any) {
    if (at + 4 > f.sprites.size()) return;
    float x0 = f.sprites[at].x, x1 = x0, y0 = f.sprites[at].y, y1 = y0;
    for (std::size_t v = at + 1; v < at + 4; ++v) {
        x0 = std::min(x0, f.sprites[v].x), x1 = std::max(x1, f.sprites[v].x);
        y0 = std::min(y0, f.sprites[v].y), y1 = std::max(y1, f.sprites[v].y);
    }
    if (!(x1 > x0 && y1 > y0)) return;  // blanks draw nothing
    // A pixel of margin for filtering and for edges that fall between pixels.
    const PixelRect q{static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1,
                      static_cast<int>(std::ceil(x1)) + 1, static_cast<int>(std::ceil(y1)) + 1};
    if (!any) {
        r = q;
        any = true;
    } else {
        r = {std::min(r.x0, q.x0), std::min(r.y0, q.y0), std::max(r.x1, q.x1), std::max(r.y1, q.y1)};
    }
}

// What a pass paints before it draws anything: with these equal, redrawing part of it repaints the
// same background there.
bool SameClear(const CameraPass& a, const CameraPass& b) {
    return a.vx == b.vx && a.vy == b.vy && a.vw == b.vw && a.vh == b.vh && a.clear == b.clear &&
           SameColor(a.background, b.background) && SameColor(a.background2, b.background2);
}

bool SameInstances(const FrameData& a, const FrameData& b, int first, int count) {
    const std::size_t at = static_cast<std::size_t>(first), n = static_cast<std::size_t>(count);
    if (at + n > a.instances.size() || at + n > b.instances.size()) return false;
    return n == 0 || std::memcmp(&a.instances[at], &b.instances[at], n * sizeof(Instance)) == 0;
}

bool PassDrawsSame(const FrameData& now, const FrameData& before, std::size_t pass) {
    if (!SamePass(now.passes[pass], before.passes[pass])) return false;
    for (const DrawItem& item : now.passes[pass].items) {
        const bool same = item.kind == DrawItem::Kind::Sprites
                              ? SameSprites(now, before, item.first, item.count)
                              : SameInstances(now, before, item.first, item.count);
        if (!same) return false;
    }
    return true;
}

void AddPixels(PixelRect q, PixelRect& r, bool& any) {
    if (!any) {
        r = q;
        any = true;
    } else {
        r = {std::min(r.x0, q.x0), std::min(r.y0, q.y0), std::max(r.x1, q.x1), std::max(r.y1, q.y1)};
    }
}

// Screen bounds of world points seen through a pass; false when one lies at or behind the camera
// plane, where a projected box says nothing.
class ProjectedBounds {
  public:
    explicit ProjectedBounds(const CameraPass& pass) : pass_(pass) {
        // Rows x, y and w of the projection, inline: this runs for every corner of every tile.
        const int rows[3] = {0, 1, 3};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 4; ++j) m_[i][j] = pass.viewProj.At(rows[i], j);
    }
    bool Add(Vector3 p) {
        const float cx = m_[0][0] * p.x + m_[0][1] * p.y + m_[0][2] * p.z + m_[0][3];
        const float cy = m_[1][0] * p.x + m_[1][1] * p.y + m_[1][2] * p.z + m_[1][3];
        const float cw = m_[2][0] * p.x + m_[2][1] * p.y + m_[2][2] * p.z + m_[2][3];
        if (!(cw > 1e-4f)) return false;
        const float x = pass_.vx + (cx / cw * 0.5f + 0.5f) * pass_.vw;
        const float y = pass_.vy + (cy / cw * 0.5f + 0.5f) * pass_.vh;
        x0_ = std::min(x0_, x), x1_ = std::max(x1_, x), y0_ = std::min(y0_, y), y1_ = std::max(y1_, y);
        return true;
    }
    // Two pixels of margin for edges that fall between pixels and for filtering; kept in the viewport.
    void AddTo(PixelRect& r, bool& any) const {
        if (!(x1_ >= x0_)) return;
        const PixelRect q{
            std::max(static_cast<int>(std::floor(std::max(x0_, -1e6f))) - 2, pass_.vx),
            std::max(static_cast<int>(std::floor(std::max(y0_, -1e6f))) - 2, pass_.vy),
            std::min(static_cast<int>(std::ceil(std::min(x1_, 1e6f))) + 2, pass_.vx + pass_.vw),
            std::min(static_cast<int>(std::ceil(std::min(y1_, 1e6f))) + 2, pass_.vy + pass_.vh)};
        if (q.x1 > q.x0 && q.y1 > q.y0) AddPixels(q, r, any);
    }

  private:
    const CameraPass& pass_;
    float m_[3][4];
    float x0_ = INFINITY, y0_ = INFINITY, x1_ = -INFINITY, y1_ = -INFINITY;
};

// The corners of a mesh's bounding box, in its own space.
std::array<Vector3, 8> MeshCorners(const MeshData& mesh) {
    Vector3 lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
    for (const MeshVertex& v : mesh.vertices) {
        lo = {std::min(lo.x, v.px), std::min(lo.y, v.py), std::min(lo.z, v.pz)};
        hi = {std::max(hi.x, v.px), std::max(hi.y, v.py), std::max(hi.z, v.pz)};
    }
    std::array<Vector3, 8> c;
    for (int k = 0; k < 8; ++k) c[k] = {k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z};
    return c;
}

// Everything the pass draws over its clear, in screen pixels. False where that cannot be bounded: a
// billboard (turned in the shader) or a point behind the camera.
using CornerCache = std::vector<std::pair<const MeshData*, std::array<Vector3, 8>>>;

// Meshes are few and their boxes cost a walk over every vertex, so each is boxed once per comparison.
const std::array<Vector3, 8>& CornersOf(const MeshData& mesh, CornerCache& cache) {
    for (const auto& entry : cache)
        if (entry.first == &mesh) return entry.second;
    cache.emplace_back(&mesh, MeshCorners(mesh));
    return cache.back().second;
}

bool AddPassBounds(const FrameData& f, const CameraPass& pass, CornerCache& cache, PixelRect& r, bool& any) {
    ProjectedBounds bounds(pass);
    for (const DrawItem& item : pass.items) {
        if (item.screenSpace) continue;  // the gradient clear, which SameClear compared
        if (item.billboard) return false;
        if (item.kind == DrawItem::Kind::Sprites) {
            const std::size_t at = static_cast<std::size_t>(item.first) * 4,
                              n = static_cast<std::size_t>(item.count) * 4;
            if (at + n > f.sprites.size()) return false;
            for (std::size_t v = at; v < at + n; ++v)
                if (!bounds.Add({f.sprites[v].x, f.sprites[v].y, f.sprites[v].z})) return false;
            continue;
        }
        if (!item.mesh || item.mesh->vertices.empty()) continue;
        const std::size_t at = static_cast<std::size_t>(item.first), n = static_cast<std::size_t>(item.count);
        if (at + n > f.instances.size()) return false;
        const std::array<Vector3, 8>& corners = CornersOf(*item.mesh, cache);
        for (std::size_t k = at; k < at + n; ++k) {
            const Instance& in = f.instances[k];
            for (const Vector3& p : corners) {
                const Vector3 w{in.row[0][0] * p.x + in.row[0][1] * p.y + in.row[0][2] * p.z + in.row[0][3],
                                in.row[1][0] * p.x + in.row[1][1] * p.y + in.row[1][2] * p.z + in.row[1][3],
                                in.row[2][0] * p.x + in.row[2][1] * p.y + in.row[2][2] * p.z + in.row[2][3]};
                if (!bounds.Add(w)) return false;
            }
        }
    }
    bounds.AddTo(r, any);
    return true;
}
}  // namespace

bool ScreenDamage(const FrameData& now, const FrameData& before, PixelRect& damage) {
    if (now.width != before.width || now.height != before.height || now.passes.size() != before.passes.size())
        return false;
    bool any = false;
    PixelRect r;
    CornerCache cache;
    for (std::size_t i = 0; i < now.passes.size(); ++i) {
        const CameraPass &a = now.passes[i], &b = before.passes[i];
        if (!SameClear(a, b)) return false;
        if (PassDrawsSame(now, before, i)) continue;
        // A pass that changed (a turning camera, a moving tile) repaints where it drew, before and now.
        if (!AddPassBounds(now, a, cache, r, any) || !AddPassBounds(before, b, cache, r, any)) return false;
    }
    const std::vector<std::size_t> a = ScreenQuads(now), b = ScreenQuads(before);
    auto same = [&](std::size_t i, std::size_t j) {
        return std::memcmp(&now.sprites[a[i]], &before.sprites[b[j]], 4 * sizeof(SpriteVertex)) == 0;
    };
    if (a.size() == b.size()) {
        // Same count (a clock going from 0:59 to 1:00): quad by quad, so separate changes stay small.
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!same(i, i)) {
                AddQuad(now, a[i], r, any);
                AddQuad(before, b[i], r, any);
            }
    } else {
        // A text grew or shrank and every quad after it moved along the list: skip what both frames
        // start and end with alike; the rest changed.
        std::size_t head = 0, tail = 0;
        const std::size_t shorter = std::min(a.size(), b.size());
        while (head < shorter && same(head, head)) ++head;
        while (tail < shorter - head && same(a.size() - 1 - tail, b.size() - 1 - tail)) ++tail;
        for (std::size_t i = head; i < a.size() - tail; ++i) AddQuad(now, a[i], r, any);
        for (std::size_t i = head; i < b.size() - tail; ++i) AddQuad(before, b[i], r, any);
    }
    damage = {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, now.width), std::min(r.y1, now.height)};
    if (!any) damage = {};
    return true;
}

bool SameFrame(const FrameData& a, const FrameData& b) {
    if (a.width != b.width || a.height != b.height || a.passes.size() != b.passes.size()) return false;
    if (!SameItems(a.screenItems, b.screenItems)) return false;
    for (std::size_t i = 0; i < a.passes.size(); ++i)
        if (!SamePass(a.passes[i], b.passes[i])) return false;
    return SameBytes(a.instances, b.instances) && SameBytes(a.sprites, b.sprites);
}

}  // namespace cubi::render
