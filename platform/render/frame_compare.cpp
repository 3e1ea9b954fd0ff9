// Whether two frames' draw lists would put the same picture on screen. Cheap next to drawing (a few
// memcmp over the vertex streams), so an unchanged frame can skip the submit and the swap.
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

bool SameFrame(const FrameData& a, const FrameData& b) {
    if (a.width != b.width || a.height != b.height || a.passes.size() != b.passes.size()) return false;
    if (!SameItems(a.screenItems, b.screenItems)) return false;
    for (std::size_t i = 0; i < a.passes.size(); ++i)
        if (!SamePass(a.passes[i], b.passes[i])) return false;
    return SameBytes(a.instances, b.instances) && SameBytes(a.sprites, b.sprites);
}

}  // namespace cubi::render
