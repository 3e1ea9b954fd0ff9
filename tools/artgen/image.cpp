// Image helpers: distance functions, resampling, blur, 8-bit conversion and PNG output.
#include "tools/artgen/image.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdio>
#include <numbers>

namespace artgen {

// Provides the pixel work under the drawing code: colours, distance functions, resampling, blur
// and conversion to and from 8-bit RGBA. A Color holds plain channels, while an Image stores them
// multiplied by alpha, so Clear and FromRgba8 multiply on the way in and ToRgba8 divides on the
// way out. Distances are in the units of the points passed in; closed shapes give negative values
// inside, while segments and arcs are bare lines whose distance is never negative. Resize and Blur
// treat rows and columns in separate passes, and WritePng takes the bytes ToRgba8 makes.
Color Hex(uint32_t rgb, float a) {
    return {float((rgb >> 16) & 0xff) / 255.f, float((rgb >> 8) & 0xff) / 255.f, float(rgb & 0xff) / 255.f,
            a};
}
// t is not clamped, so values outside 0..1 go beyond the two colours; callers clamp where that
// matters.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color Scale(Color c, float k) {
    return {Clamp01(c.r * k), Clamp01(c.g * k), Clamp01(c.b * k), c.a};
}
Color WithAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}

void Image::Clear(Color c) {
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r * c.a;
        px[i + 1] = c.g * c.a;
        px[i + 2] = c.b * c.a;
        px[i + 3] = c.a;
    }
}

float SdCircle(Vec2 p, Vec2 c, float r) {
    return Length(p - c) - r;
}

// Measures to a box shrunk by the radius, then subtracts the radius to round the corners. With
// half = 10x10 and radius 4, a point 13 right of the centre has d = (7, -6) and gives 7 - 4 = 3;
// the centre gives -6 - 4 = -10. The radius should not exceed the smaller half size.
float SdRoundBox(Vec2 p, Vec2 c, Vec2 half, float radius) {
    Vec2 d{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
    Vec2 outside{std::max(d.x, 0.f), std::max(d.y, 0.f)};
    return Length(outside) + std::min(std::max(d.x, d.y), 0.f) - radius;
}

float SdSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 pa = p - a, ba = b - a;
    // The projection is clamped to the segment's ends, which makes the caps round. The tiny floor
    // avoids dividing by zero when a equals b, leaving the distance to that point.
    float h = Clamp01(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-9f));
    return Length(pa - ba * h);
}

// Keeps the smallest squared distance to an edge and takes one root at the end. The sign flips for
// each edge that a horizontal ray from p crosses, so an odd count means inside, whichever way the
// points wind. Starting j at the last point closes the outline. At least one point is needed,
// since v[0] is read first.
static float SdPolygon(Vec2 p, const Vec2* v, size_t n) {
    float d = Dot(p - v[0], p - v[0]);
    float s = 1.f;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        Vec2 e = v[j] - v[i];
        Vec2 w = p - v[i];
        Vec2 b = w - e * Clamp01(Dot(w, e) / std::max(Dot(e, e), 1e-9f));
        d = std::min(d, Dot(b, b));
        // One end is compared with >= and the other with <, so a ray through a shared vertex does
        // not count both edges of a side it crosses there.
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
float SdPolygon(Vec2 p, const std::vector<Vec2>& v) {
    return SdPolygon(p, v.data(), v.size());
}

// An estimate, zero on the outline and only approximate off the axes. For radii 4 and 2 and a
// point 8 to the right, k0 = 2 and k1 = 0.5, giving 4. Both radii must be non-zero.
float SdEllipse(Vec2 p, Vec2 c, Vec2 r) {
    Vec2 q = p - c;
    float k0 = Length({q.x / r.x, q.y / r.y});
    float k1 = Length({q.x / (r.x * r.x), q.y / (r.y * r.y)});
    // At the centre k1 reaches zero, so the distance to the nearest side is returned instead of
    // dividing.
    if (k1 < 1e-6f) return -std::min(r.x, r.y);
    return k0 * (k0 - 1.f) / k1;
}

float SdStar(Vec2 p, Vec2 c, float outer, float inner, int points, float rotation) {
    std::array<Vec2, 32> v;
    // The array holds 32 corners, two per point, hence the cap of 16 points.
    int n = std::min(points, 16) * 2;
    for (int i = 0; i < n; ++i) {
        float ang =
            rotation + float(i) * std::numbers::pi_v<float> / float(n / 2) - std::numbers::pi_v<float> / 2;
        // Even corners are tips and odd ones notches. The quarter turn taken off the angle puts
        // the first tip straight up when rotation is 0; five points give corners 36 degrees apart.
        float r = (i % 2 == 0) ? outer : inner;
        v[size_t(i)] = c + Vec2{std::cos(ang), std::sin(ang)} * r;
    }
    return SdPolygon(p, v.data(), size_t(n));
}

float SdArc(Vec2 p, Vec2 c, float r, float a0, float a1) {
    constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;
    Vec2 q = p - c;
    // Measures the angle from a0 and wraps it into one turn, so arcs across the atan2 seam work:
    // a0 = 3 and a point at -3 give -6, then about 0.28. a1 is expected to be no smaller than a0.
    // Outside the sweep the nearer end point counts.
    float t = std::fmod(std::atan2(q.y, q.x) - a0, kTwoPi);
    if (t < 0.f) t += kTwoPi;
    if (t <= a1 - a0) return std::fabs(Length(q) - r);
    Vec2 e0 = c + Vec2{std::cos(a0), std::sin(a0)} * r;
    Vec2 e1 = c + Vec2{std::cos(a1), std::sin(a1)} * r;
    return std::min(Length(p - e0), Length(p - e1));
}

// Takes the slope of the distance over one pixel in x and y; distance grows outwards, so the
// result points away from the box.
Vec2 RoundBoxNormal(Vec2 p, Vec2 c, Vec2 half, float radius) {
    const float e = 0.5f;
    float dx = SdRoundBox({p.x + e, p.y}, c, half, radius) - SdRoundBox({p.x - e, p.y}, c, half, radius);
    float dy = SdRoundBox({p.x, p.y + e}, c, half, radius) - SdRoundBox({p.x, p.y - e}, c, half, radius);
    return Normalize({dx, dy});
}

// One-dimensional resampling of `count` lines of `channels` floats; area-weighted when shrinking so
// thin strokes keep their weight at small sizes.
static void Resample1D(const float* src, int srcLen, float* dst, int dstLen, int channels, size_t srcStride,
                       size_t dstStride) {
    float scale = float(srcLen) / float(dstLen);
    for (int i = 0; i < dstLen; ++i) {
        float acc[4] = {0, 0, 0, 0};
        if (scale > 1.f) {
            // Each output sample averages the stretch of source it covers, with partly covered
            // pixels weighted by their share. From 10 to 4 the scale is 2.5, so output 1 covers
            // 2.5 to 5 with weights 0.5, 1 and 1.
            float s0 = float(i) * scale, s1 = s0 + scale;
            for (int s = int(s0); s < srcLen && float(s) < s1; ++s) {
                float w = std::min(s1, float(s + 1)) - std::max(s0, float(s));
                if (w <= 0.f) continue;
                for (int c = 0; c < channels; ++c) acc[c] += src[size_t(s) * srcStride + size_t(c)] * w;
            }
            for (int c = 0; c < channels; ++c) acc[c] /= scale;
        } else {
            // Interpolates between pixel centres. From 2 to 4, output 1 sits at 0.25 and takes 75%
            // of pixel 0 and 25% of pixel 1. Positions beyond the ends repeat the edge pixel, and
            // equal lengths copy exactly.
            float s = (float(i) + 0.5f) * scale - 0.5f;
            int s0 = std::clamp(int(std::floor(s)), 0, srcLen - 1);
            int s1 = std::min(s0 + 1, srcLen - 1);
            float t = Clamp01(s - float(s0));
            for (int c = 0; c < channels; ++c)
                acc[c] = src[size_t(s0) * srcStride + size_t(c)] * (1.f - t) +
                         src[size_t(s1) * srcStride + size_t(c)] * t;
        }
        for (int c = 0; c < channels; ++c) dst[size_t(i) * dstStride + size_t(c)] = acc[c];
    }
}

// Widths are resampled first, then heights. Strides count floats: 4 steps to the next pixel, w * 4
// to the next row. Premultiplied values keep transparent pixels from tinting the edges.
Image Resize(const Image& src, int w, int h) {
    Image tmp(w, src.h);
    for (int y = 0; y < src.h; ++y) Resample1D(src.At(0, y), src.w, tmp.At(0, y), w, 4, 4, 4);
    Image out(w, h);
    for (int x = 0; x < w; ++x)
        Resample1D(tmp.At(x, 0), src.h, out.At(x, 0), h, 4, size_t(w) * 4, size_t(w) * 4);
    return out;
}

void Blit(Image& dst, const Image& src, int x, int y, float opacity) {
    for (int sy = 0; sy < src.h; ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= dst.h) continue;
        for (int sx = 0; sx < src.w; ++sx) {
            int dx = x + sx;
            if (dx < 0 || dx >= dst.w) continue;
            const float* s = src.At(sx, sy);
            float* d = dst.At(dx, dy);
            // Source-over for premultiplied pixels. Opacity scales the source alpha as well: alpha
            // 0.5 at opacity 0.5 leaves 75% of the destination.
            float k = 1.f - s[3] * opacity;
            for (int c = 0; c < 4; ++c) d[c] = s[c] * opacity + d[c] * k;
        }
    }
}

// Averages 2r + 1 samples with a running sum, so the cost does not grow with r. Samples outside
// count as zero and the divisor stays fixed, so values fade at the borders.
static void BoxPass(std::vector<float>& a, int w, int h, int r, bool horizontal) {
    std::vector<float> line(size_t(std::max(w, h)));
    int len = horizontal ? w : h, lines = horizontal ? h : w;
    for (int l = 0; l < lines; ++l) {
        auto idx = [&](int i) {
            return horizontal ? size_t(l) * size_t(w) + size_t(i) : size_t(i) * size_t(w) + size_t(l);
        };
        float sum = 0.f;
        for (int i = -r; i <= r; ++i)
            if (i >= 0 && i < len) sum += a[idx(i)];
        for (int i = 0; i < len; ++i) {
            // Results wait in line because the sum still has to subtract original values from a.
            line[size_t(i)] = sum / float(2 * r + 1);
            int out = i - r, in = i + r + 1;
            if (out >= 0) sum -= a[idx(out)];
            if (in < len) sum += a[idx(in)];
        }
        for (int i = 0; i < len; ++i) a[idx(i)] = line[size_t(i)];
    }
}

// Three box passes in each direction come close to a Gaussian. Each spreads ink by radius, so the
// mask gains 3 * radius on every side, 12 px for radius 4, and its offset moves back by as much to
// keep the ink in place.
Mask Blur(const Mask& m, int radius) {
    int g = radius * 3;
    Mask out(m.w + 2 * g, m.h + 2 * g);
    out.ox = m.ox - g;
    out.oy = m.oy - g;
    out.advance = m.advance;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) out.a[size_t(y + g) * size_t(out.w) + size_t(x + g)] = m.At(x, y);
    for (int i = 0; i < 3; ++i) {
        BoxPass(out.a, out.w, out.h, radius, true);
        BoxPass(out.a, out.w, out.h, radius, false);
    }
    return out;
}

Mask AlphaMask(const Image& img) {
    Mask m(img.w, img.h);
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) m.a[size_t(y) * size_t(img.w) + size_t(x)] = img.At(x, y)[3];
    return m;
}

void Desaturate(Image& img, float amount, float dim) {
    for (size_t i = 0; i < img.px.size(); i += 4) {
        float* p = &img.px[i];
        // Blends towards luma. This is linear, so it works on premultiplied colour without
        // touching alpha.
        float l = 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
        for (int c = 0; c < 3; ++c) p[c] = (p[c] + (l - p[c]) * amount) * dim;
    }
}

std::vector<uint8_t> ToRgba8(const Image& img) {
    size_t n = size_t(img.w) * size_t(img.h);
    std::vector<uint8_t> out(n * 4);
    std::vector<uint8_t> known(n);
    auto q = [](float v) { return uint8_t(std::lround(Clamp01(v) * 255.f)); };
    for (size_t i = 0; i < n; ++i) {
        const float* p = &img.px[i * 4];
        uint8_t a = q(p[3]);
        out[i * 4 + 3] = a;
        // Alpha that rounds to 0 is treated as transparent, which also avoids dividing by zero.
        // Such pixels get their colour from the bleed below.
        if (a == 0) continue;
        for (int c = 0; c < 3; ++c) out[i * 4 + size_t(c)] = q(p[c] / p[3]);
        known[i] = 1;
    }
    // Bleed colour a few pixels into the transparent area.
    for (int pass = 0; pass < 4; ++pass) {
        // New pixels are marked in a copy, so each pass grows by one ring whatever the scan order.
        // Alpha stays 0; the colour only matters to filtering that blends neighbouring texels.
        std::vector<uint8_t> next = known;
        for (int y = 0; y < img.h; ++y) {
            for (int x = 0; x < img.w; ++x) {
                size_t i = size_t(y) * size_t(img.w) + size_t(x);
                if (known[i]) continue;
                int sum[3] = {0, 0, 0}, cnt = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= img.w || ny >= img.h) continue;
                        size_t j = size_t(ny) * size_t(img.w) + size_t(nx);
                        if (!known[j]) continue;
                        for (int c = 0; c < 3; ++c) sum[c] += out[j * 4 + size_t(c)];
                        ++cnt;
                    }
                }
                if (cnt == 0) continue;
                // Adding half the count rounds to nearest: 500 over 3 neighbours gives 167.
                for (int c = 0; c < 3; ++c) out[i * 4 + size_t(c)] = uint8_t((sum[c] + cnt / 2) / cnt);
                next[i] = 1;
            }
        }
        known.swap(next);
    }
    return out;
}

Image FromRgba8(const uint8_t* rgba, int w, int h) {
    Image img(w, h);
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i) {
        float a = float(rgba[i * 4 + 3]) / 255.f;
        for (int c = 0; c < 3; ++c) img.px[i * 4 + size_t(c)] = float(rgba[i * 4 + size_t(c)]) / 255.f * a;
        img.px[i * 4 + 3] = a;
    }
    return img;
}

namespace {
// Closes the file on every way out of WritePng.
struct PngFile {
    FILE* f = nullptr;
    ~PngFile() {
        if (f) std::fclose(f);
    }
};
}  // namespace

// rgba must hold w * h * 4 bytes, rows from top to bottom without padding.
bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h, std::string* error) {
    PngFile file;
    file.f = std::fopen(path.c_str(), "wb");
    if (!file.f) {
        if (error) *error = "cannot open " + path + " for writing";
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        if (error) *error = "libpng could not start";
        return false;
    }
    // Built before setjmp, so an error jump does not skip the vector's construction or
    // destruction.
    std::vector<png_const_bytep> rows(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) rows[size_t(y)] = rgba.data() + size_t(y) * size_t(w) * 4;
    // libpng reports errors by jumping back here, so this must be set before the calls that
    // follow.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        if (error) *error = "libpng failed writing " + path;
        return false;
    }
    png_init_io(png, file.f);
    // The atlases ship in the browser bundle, where every byte is download time: compress fully.
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_rows(png, const_cast<png_bytepp>(rows.data()), png_uint_32(h));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace artgen
