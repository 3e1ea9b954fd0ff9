// Whether two frames' draw lists would put the same picture on screen, and where they differ when
// only their screen lists do. Cheap next to drawing (a few memcmp over the vertex streams), so an
// unchanged frame can skip the submit and the swap, and a small change can redraw just its part.
#include <algorithm>
#include <cmath>
#include <cstring>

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

}  // namespace

bool ScreenDamage(const FrameData& now, const FrameData& before, PixelRect& damage) {
    if (now.width != before.width || now.height != before.height || now.passes.size() != before.passes.size())
        return false;
    for (std::size_t i = 0; i < now.passes.size(); ++i) {
        if (!SamePass(now.passes[i], before.passes[i])) return false;
        for (const DrawItem& item : now.passes[i].items)
            if (item.kind == DrawItem::Kind::Sprites && !SameSprites(now, before, item.first, item.count))
                return false;
    }
    if (!SameBytes(now.instances, before.instances)) return false;
    const std::vector<std::size_t> a = ScreenQuads(now), b = ScreenQuads(before);
    auto same = [&](std::size_t i, std::size_t j) {
        return std::memcmp(&now.sprites[a[i]], &before.sprites[b[j]], 4 * sizeof(SpriteVertex)) == 0;
    };
    bool any = false;
    PixelRect r;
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
