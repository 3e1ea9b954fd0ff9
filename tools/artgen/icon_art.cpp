// The desktop icon's shapes and their raster and SVG output.
#include "tools/artgen/icon_art.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>

namespace artgen {

namespace {

// Three visible faces of an isometric cube, each split into 2 x 2 tiles. Shades differ enough between
// the faces that the cube still reads as a solid at 48 px, where a tile is about 10 px across.
constexpr int kTilesPerEdge = 2;
const Vec2 kCentre{0.5f, 0.49f};
constexpr float kRadius = 0.43f;  // centre to each corner of the hexagon outline

struct CubeFace {
    Vec2 origin, u, v;  // the face is origin + s*u + t*v for s, t in [0, 1]
    Color shade;
};

std::vector<Vec2> Ellipse(Vec2 c, Vec2 r, int segments) {
    std::vector<Vec2> out;
    for (int i = 0; i < segments; ++i) {
        float a = 2.f * std::numbers::pi_v<float> * float(i) / float(segments);
        out.push_back(c + Vec2{std::cos(a) * r.x, std::sin(a) * r.y});
    }
    return out;
}

std::string Svg(Color c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", int(std::lround(Clamp01(c.r) * 255.f)),
                  int(std::lround(Clamp01(c.g) * 255.f)), int(std::lround(Clamp01(c.b) * 255.f)));
    return buf;
}

}  // namespace

std::vector<IconShape> IconShapes() {
    const float w = kRadius * std::sqrt(3.f) / 2.f;
    const Vec2 top = kCentre + Vec2{0, -kRadius}, upperRight = kCentre + Vec2{w, -kRadius / 2},
               lowerRight = kCentre + Vec2{w, kRadius / 2}, bottom = kCentre + Vec2{0, kRadius},
               lowerLeft = kCentre + Vec2{-w, kRadius / 2}, upperLeft = kCentre + Vec2{-w, -kRadius / 2};
    const Color navy = Hex(0x0D2B3A);
    std::vector<IconShape> shapes;
    // Soft ground shadow, then the dark body whose lines show between the tiles.
    shapes.push_back(
        {Ellipse(bottom + Vec2{0, 0.01f}, {w * 0.8f, 0.04f}, 32), WithAlpha(Hex(0x000000), 0.28f)});
    shapes.push_back({{top, upperRight, lowerRight, bottom, lowerLeft, upperLeft}, navy, 0.022f});

    const CubeFace faces[3] = {
        {upperLeft, top - upperLeft, kCentre - upperLeft, Hex(0xFFF7E4)},  // top, lit
        {upperLeft, kCentre - upperLeft, lowerLeft - upperLeft, Hex(0xE3D2AC)},
        {kCentre, upperRight - kCentre, bottom - kCentre, Hex(0xBFA878)},
    };
    // One pip colour per tile, so neighbouring tiles never match.
    const Color pips[3] = {Hex(0xC4151C), Hex(0x1F56B0), Hex(0x12804A)};
    int pip = 0;
    for (const CubeFace& f : faces) {
        auto at = [&f](float s, float t) { return f.origin + f.u * s + f.v * t; };
        const float step = 1.f / float(kTilesPerEdge), gap = 0.06f;
        for (int i = 0; i < kTilesPerEdge; ++i) {
            for (int j = 0; j < kTilesPerEdge; ++j) {
                float s0 = float(i) * step + gap * step, s1 = float(i + 1) * step - gap * step;
                float t0 = float(j) * step + gap * step, t1 = float(j + 1) * step - gap * step;
                shapes.push_back({{at(s0, t0), at(s1, t0), at(s1, t1), at(s0, t1)}, f.shade});
                // The pip is a circle on the tile, so an ellipse-like parallelogram image of one.
                std::vector<Vec2> dot;
                const float sc = (s0 + s1) / 2.f, tc = (t0 + t1) / 2.f, r = 0.2f * step;
                for (int k = 0; k < 24; ++k) {
                    float a = 2.f * std::numbers::pi_v<float> * float(k) / 24.f;
                    dot.push_back(at(sc + std::cos(a) * r, tc + std::sin(a) * r));
                }
                shapes.push_back({dot, pips[pip++ % 3]});
            }
        }
    }
    return shapes;
}

Image DrawDesktopIcon(int size) {
    Image img(size, size);
    const float k = float(size);
    for (const IconShape& s : IconShapes()) {
        std::vector<Vec2> px;
        for (Vec2 p : s.points) px.push_back(p * k);
        const float grow = s.grow * k;
        FillSolid(
            img, [&](Vec2 q) { return SdPolygon(q, px) - grow; }, s.fill);
    }
    return img;
}

std::string IconSvg() {
    constexpr float kView = 256.f;
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n";
    char num[32];
    for (const IconShape& s : IconShapes()) {
        out += "  <polygon points=\"";
        for (size_t i = 0; i < s.points.size(); ++i) {
            std::snprintf(num, sizeof num, "%s%.2f,%.2f", i ? " " : "", s.points[i].x * kView,
                          s.points[i].y * kView);
            out += num;
        }
        out += "\" fill=\"" + Svg(s.fill) + "\"";
        if (s.fill.a < 1.f) {
            std::snprintf(num, sizeof num, " fill-opacity=\"%.2f\"", s.fill.a);
            out += num;
        }
        if (s.grow > 0.f) {
            std::snprintf(num, sizeof num, "%.2f", 2.f * s.grow * kView);
            out += " stroke=\"" + Svg(s.fill) + "\" stroke-width=\"" + num + "\" stroke-linejoin=\"round\"";
        }
        out += "/>\n";
    }
    out += "</svg>\n";
    return out;
}

bool WriteIcons(const std::string& dir, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (int size : kIconSizes) {
        const std::string n = std::to_string(size);
        const fs::path folder = fs::path(dir) / (n + "x" + n) / "apps";
        fs::create_directories(folder, ec);
        Image img = DrawDesktopIcon(size);
        if (!WritePng((folder / "cubitaire.png").string(), ToRgba8(img), img.w, img.h, error)) return false;
    }
    const fs::path scalable = fs::path(dir) / "scalable" / "apps";
    fs::create_directories(scalable, ec);
    std::ofstream svg(scalable / "cubitaire.svg", std::ios::binary);
    svg << IconSvg();
    svg.flush();
    if (!svg) {
        *error = "cannot write " + (scalable / "cubitaire.svg").string();
        return false;
    }
    return true;
}

}  // namespace artgen
