// Raster images, coverage masks and the signed-distance drawing primitives every picture is built from.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

struct Vec2 {
    float x = 0.f, y = 0.f;
};
inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, float s) {
    return {a.x * s, a.y * s};
}
inline Vec2 operator/(Vec2 a, float s) {
    return {a.x / s, a.y / s};
}
inline float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
inline float Length(Vec2 a) {
    return std::sqrt(Dot(a, a));
}
inline Vec2 Normalize(Vec2 a) {
    float l = Length(a);
    return l > 1e-6f ? a / l : Vec2{0.f, 0.f};
}
inline Vec2 Rotate(Vec2 a, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {a.x * c - a.y * s, a.x * s + a.y * c};
}

inline float Clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}
inline float Smoothstep(float e0, float e1, float v) {
    float t = Clamp01((v - e0) / (e1 - e0));
    return t * t * (3.f - 2.f * t);
}

// Straight (not premultiplied) colour, components 0..1.
struct Color {
    float r = 0.f, g = 0.f, b = 0.f, a = 1.f;
};
Color Hex(uint32_t rgb, float a = 1.f);
Color Mix(Color a, Color b, float t);
Color Scale(Color c, float k);  // multiplies rgb, keeps alpha
Color WithAlpha(Color c, float a);

// Premultiplied RGBA float pixels, row-major, top row first.
struct Image {
    int w = 0, h = 0;
    std::vector<float> px;
    Image() = default;
    Image(int width, int height) : w(width), h(height), px(size_t(width) * size_t(height) * 4, 0.f) {}
    float* At(int x, int y) { return &px[(size_t(y) * size_t(w) + size_t(x)) * 4]; }
    const float* At(int x, int y) const { return &px[(size_t(y) * size_t(w) + size_t(x)) * 4]; }
    void Clear(Color c);
};

// Single-channel coverage, used for text and soft shadows. (ox, oy) is where the mask's pixel (0, 0)
// sits relative to the reference point it was made for (the pen origin on the baseline for text).
struct Mask {
    int w = 0, h = 0;
    int ox = 0, oy = 0;
    float advance = 0.f;
    std::vector<float> a;
    Mask() = default;
    Mask(int width, int height) : w(width), h(height), a(size_t(width) * size_t(height), 0.f) {}
    float At(int x, int y) const {
        return (x < 0 || y < 0 || x >= w || y >= h) ? 0.f : a[size_t(y) * size_t(w) + size_t(x)];
    }
    bool Empty() const { return w == 0 || h == 0; }
};

inline void BlendOver(float* p, Color c, float coverage) {
    float a = c.a * coverage;
    if (a <= 0.f) return;
    float k = 1.f - a;
    p[0] = c.r * a + p[0] * k;
    p[1] = c.g * a + p[1] * k;
    p[2] = c.b * a + p[2] * k;
    p[3] = a + p[3] * k;
}

// Pixel-space bounds for a fill; anything outside is skipped, which keeps small shapes on big pictures
// cheap.
struct Bounds {
    int x0 = 0, y0 = 0, x1 = 1 << 30, y1 = 1 << 30;
};
inline Bounds Around(Vec2 c, float r) {
    return {int(std::floor(c.x - r)) - 2, int(std::floor(c.y - r)) - 2, int(std::ceil(c.x + r)) + 2,
            int(std::ceil(c.y + r)) + 2};
}

// Fills the shape given by a signed distance (pixels, negative inside) with an antialiased one-pixel
// edge; paint gives the straight colour at each pixel centre.
template <class Sdf, class PaintFn>
void Fill(Image& img, Sdf&& sdf, PaintFn&& paint, Bounds b = {}) {
    int x0 = std::max(b.x0, 0), y0 = std::max(b.y0, 0);
    int x1 = std::min(b.x1, img.w), y1 = std::min(b.y1, img.h);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            Vec2 q{float(x) + 0.5f, float(y) + 0.5f};
            float cov = Clamp01(0.5f - sdf(q));
            if (cov > 0.f) BlendOver(img.At(x, y), paint(q), cov);
        }
    }
}
template <class Sdf>
void FillSolid(Image& img, Sdf&& sdf, Color c, Bounds b = {}) {
    Fill(
        img, sdf, [c](Vec2) { return c; }, b);
}
// Blends a colour whose alpha already holds the coverage (glows, gradients, soft shadows).
template <class PaintFn>
void Paint(Image& img, PaintFn&& paint, Bounds b = {}) {
    int x0 = std::max(b.x0, 0), y0 = std::max(b.y0, 0);
    int x1 = std::min(b.x1, img.w), y1 = std::min(b.y1, img.h);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            BlendOver(img.At(x, y), paint(Vec2{float(x) + 0.5f, float(y) + 0.5f}), 1.f);
}
// Blends through a mask placed with its reference point at (x, y); paint gets picture coordinates.
template <class PaintFn>
void FillMask(Image& img, const Mask& m, int x, int y, PaintFn&& paint, float opacity = 1.f) {
    for (int my = 0; my < m.h; ++my) {
        int py = y + m.oy + my;
        if (py < 0 || py >= img.h) continue;
        for (int mx = 0; mx < m.w; ++mx) {
            int px = x + m.ox + mx;
            if (px < 0 || px >= img.w) continue;
            float cov = m.a[size_t(my) * size_t(m.w) + size_t(mx)] * opacity;
            if (cov > 0.f) BlendOver(img.At(px, py), paint(Vec2{float(px) + 0.5f, float(py) + 0.5f}), cov);
        }
    }
}

// Signed distances in pixels, negative inside.
float SdCircle(Vec2 p, Vec2 c, float r);
float SdRoundBox(Vec2 p, Vec2 c, Vec2 half, float radius);
float SdSegment(Vec2 p, Vec2 a, Vec2 b);  // distance to the segment; subtract a half-width for a capsule
float SdPolygon(Vec2 p, const std::vector<Vec2>& v);
float SdEllipse(Vec2 p, Vec2 c, Vec2 radii);  // approximate, good enough for antialiasing
float SdStar(Vec2 p, Vec2 c, float outer, float inner, int points, float rotation);
// A ring of radius r between angles a0 and a1 (radians, clockwise on screen from +x), as a stroke centre.
float SdArc(Vec2 p, Vec2 c, float r, float a0, float a1);
// Outward unit normal of a rounded box, used for bevel lighting.
Vec2 RoundBoxNormal(Vec2 p, Vec2 c, Vec2 half, float radius);

Image Resize(const Image& src, int w, int h);  // area average when shrinking, bilinear when growing
void Blit(Image& dst, const Image& src, int x, int y, float opacity = 1.f);
Mask Blur(const Mask& m, int radius);  // three box passes, grows the mask by 3 * radius on every side
Mask AlphaMask(const Image& img);
void Desaturate(Image& img, float amount, float dim);

// 8-bit straight-alpha RGBA; transparent pixels take their neighbours' colour so filtering does not
// darken edges.
std::vector<uint8_t> ToRgba8(const Image& img);
Image FromRgba8(const uint8_t* rgba, int w, int h);
bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h, std::string* error);

}  // namespace artgen
