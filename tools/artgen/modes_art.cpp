// Pictures of the challenge, random and themed page screens: their titles, the random marker with its
// die, the arrow and home plates the screens' markers wear, the random grid's cell panel, the ball
// frame and lock of the challenge grid, the white digits its numbers and times are built from, and the
// menu's buttons that open the three screens.
#include <numbers>
#include <string>

#include "tools/artgen/pictures.h"

namespace artgen {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float Cap(Vec2 p, Vec2 a, Vec2 b, float r) {
    return SdSegment(p, a, b) - r;
}

// Icons in a 100-unit box around the origin, y down.
float IconDie(Vec2 p) {
    float body = SdRoundBox(p, {0, 0}, {34, 34}, 10);
    float pips = 1e9f;
    const Vec2 at[5] = {{-17, -17}, {17, -17}, {0, 0}, {-17, 17}, {17, 17}};
    for (Vec2 c : at) pips = std::min(pips, SdCircle(p, c, 6.5f));
    return std::max(body, -pips);
}

float IconLadder(Vec2 p) {
    // Three rising steps with a flag on the top one.
    float steps =
        std::min(std::min(SdRoundBox(p, {-24, 22}, {11, 12}, 2.5f), SdRoundBox(p, {0, 10}, {11, 24}, 2.5f)),
                 SdRoundBox(p, {24, -2}, {11, 36}, 2.5f));
    float pole = Cap(p, {24, -38}, {24, -58}, 2.5f);
    float flag = SdPolygon(p, {{26, -58}, {44, -51}, {26, -44}});
    return std::min(steps, std::min(pole, flag));
}

float IconPages(Vec2 p) {
    // Two sheets, the front one with a tile on it.
    float back = std::fabs(SdRoundBox(p, {9, -8}, {22, 28}, 5)) - 3.5f;
    float front = SdRoundBox(p, {-7, 8}, {22, 28}, 5);
    float tile = SdRoundBox(p, {-7, 8}, {9, 11}, 2.5f);
    return std::min(std::max(back, -(front - 5)), std::max(front, -tile));
}

float IconArrowLeft(Vec2 p) {
    float head = std::min(Cap(p, {-26, 0}, {2, -26}, 8), Cap(p, {-26, 0}, {2, 26}, 8));
    return std::min(head, Cap(p, {-24, 0}, {30, 0}, 8));
}
float IconArrowRight(Vec2 p) {
    return IconArrowLeft({-p.x, p.y});
}

float IconHome(Vec2 p) {
    float roof = std::min(Cap(p, {-32, -2}, {0, -30}, 7), Cap(p, {0, -30}, {32, -2}, 7));
    float house = SdRoundBox(p, {0, 14}, {21, 20}, 3);
    float door = SdRoundBox(p, {0, 24}, {7, 11}, 2);
    return std::min(roof, std::max(house, -door));
}

void DrawMenuModeButton(Image& img, float (*icon)(Vec2), uint32_t colour, int look) {
    DrawButtonWith(img, colour, look, [icon](Image& im, Vec2 c, float s, Color base) {
        DrawButtonIcon(im, icon, c, 0.62f * s, WithAlpha(Scale(base, 0.45f), 0.75f));
    });
}

// A rounded glass plate with an icon, for the markers the screens place in their scenes.
void DrawIconPlate(Image& img, float (*icon)(Vec2), Color tint) {
    Vec2 c{float(img.w) / 2.f, float(img.h) / 2.f};
    Vec2 half{c.x - 8.f, c.y - 8.f};
    float radius = std::min(half.x, half.y) * 0.45f;
    Paint(img, [&](Vec2 q) {
        float d = SdRoundBox(q, c + Vec2{0, 4}, half, radius);
        return WithAlpha(Hex(0x000000), 0.35f * (1.f - Smoothstep(-4.f, 8.f, d)));
    });
    Fill(
        img, [&](Vec2 q) { return SdRoundBox(q, c, half, radius); },
        [&](Vec2 q) {
            float t = Clamp01((q.y - (c.y - half.y)) / (2.f * half.y));
            return WithAlpha(Mix(Mix(tint, Hex(0xFFFFFF), 0.3f), Scale(tint, 0.65f), t), 0.9f);
        });
    FillSolid(
        img,
        [&](Vec2 q) {
            return std::fabs(SdRoundBox(q, c, half - Vec2{3, 3}, radius - 3.f)) - 1.5f;
        },
        WithAlpha(Hex(0xFFFFFF), 0.45f));
    float scale = std::min(img.w, img.h) / 150.f;
    DrawButtonIcon(img, icon, c, scale, WithAlpha(Scale(tint, 0.35f), 0.8f));
}

// A title on a dark ribbon, in bold gold letters.
void DrawTitlePlate(Image& img, const Fonts& f, const char* text) {
    Vec2 c{float(img.w) / 2.f, float(img.h) / 2.f};
    Vec2 half{c.x - 10.f, c.y - 14.f};
    Paint(img, [&](Vec2 q) {
        float d = SdRoundBox(q, c + Vec2{0, 5}, half, half.y);
        return WithAlpha(Hex(0x000000), 0.4f * (1.f - Smoothstep(-4.f, 10.f, d)));
    });
    FillSolid(
        img, [&](Vec2 q) { return SdRoundBox(q, c, half, half.y); }, WithAlpha(Hex(0x10303F), 0.86f));
    FillSolid(
        img,
        [&](Vec2 q) {
            return std::fabs(SdRoundBox(q, c, half - Vec2{4, 4}, half.y - 4.f)) - 1.5f;
        },
        WithAlpha(Hex(0xFFD65C), 0.7f));
    float px = float(img.h) * 0.5f;
    Mask probe = f.sansBold.Text(text, px, 0.f, px * 0.08f);
    if (probe.Empty()) return;
    px *= std::min(1.f, (2.f * half.x - 2.f * half.y) / float(probe.w));
    Mask fill = f.sansBold.Text(text, px, 0.f, px * 0.08f);
    Mask edge = f.sansBold.Text(text, px, px * 0.1f, px * 0.08f);
    float top = c.y - float(fill.h) / 2.f, height = float(fill.h);
    FillMaskCentred(img, edge, c, [](Vec2) { return Hex(0x0A1F2A); });
    FillMaskCentred(img, fill, c, [&](Vec2 q) {
        float t = Clamp01((q.y - top) / height);
        return Mix(Hex(0xFFF4D0), Hex(0xF2A93B), t);
    });
}

// The random grid's cell: a faint panel the miniature stands on.
void DrawCellPanel(Image& img) {
    Vec2 c{float(img.w) / 2.f, float(img.h) / 2.f};
    Vec2 half{c.x - 6.f, c.y - 6.f};
    Fill(
        img, [&](Vec2 q) { return SdRoundBox(q, c, half, 26.f); },
        [&](Vec2 q) {
            float t = Clamp01((q.y - (c.y - half.y)) / (2.f * half.y));
            return WithAlpha(Mix(Hex(0x2E6A80), Hex(0x0E2636), t), 0.55f);
        });
    FillSolid(
        img,
        [&](Vec2 q) {
            return std::fabs(SdRoundBox(q, c, half - Vec2{2, 2}, 24.f)) - 1.5f;
        },
        WithAlpha(Hex(0x9FD8E8), 0.6f));
}

// The challenge ball: a glossy blue disc in a bright ring.
void DrawBallFrame(Image& img) {
    Vec2 c{float(img.w) / 2.f, float(img.h) / 2.f};
    float r = float(img.w) * 0.45f;
    Fill(
        img, [&](Vec2 q) { return SdCircle(q, c, r); },
        [&](Vec2 q) {
            float t = Clamp01((q.y - (c.y - r)) / (2.f * r));
            return Mix(Hex(0x5CB8FF), Hex(0x123C8C), t);
        });
    FillSolid(
        img, [&](Vec2 q) { return std::fabs(SdCircle(q, c, r - 4.f)) - 4.f; }, Hex(0xCDEBFF));
    Paint(img, [&](Vec2 q) {
        float d = SdEllipse(q, c + Vec2{-r * 0.25f, -r * 0.5f}, {r * 0.5f, r * 0.22f});
        return WithAlpha(Hex(0xFFFFFF), 0.35f * (1.f - Smoothstep(-6.f, 6.f, d)));
    });
}

// A locked ball: the ball dimmed, with a small padlock under the number.
void DrawLock(Image& img) {
    Vec2 c{float(img.w) / 2.f, float(img.h) / 2.f};
    float s = float(img.w) / 128.f;
    FillSolid(
        img, [&](Vec2 q) { return SdCircle(q, c, 56 * s); }, WithAlpha(Hex(0x061018), 0.55f));
    Vec2 at = c + Vec2{0, 34 * s};
    float k = 0.36f * s;
    auto shape = [&](Vec2 q) {
        float arc = SdArc(q, at + Vec2{0, -10 * k}, 24 * k, kPi, 2.f * kPi) - 8 * k;
        float legs = std::min(Cap(q, at + Vec2{-24 * k, -10 * k}, at + Vec2{-24 * k, 4 * k}, 8 * k),
                              Cap(q, at + Vec2{24 * k, -10 * k}, at + Vec2{24 * k, 4 * k}, 8 * k));
        float body = SdRoundBox(q, at + Vec2{0, 22 * k}, {38 * k, 30 * k}, 8 * k);
        return std::min(std::min(arc, legs), body);
    };
    FillSolid(
        img, [&](Vec2 q) { return shape(q) - 1.5f * s; }, Hex(0x0A1726));
    Fill(img, shape, [&](Vec2 q) {
        float t = Clamp01((q.y - at.y + 40 * k) / (90 * k));
        return Mix(Hex(0xFFE7A0), Hex(0xC98A1E), t);
    });
}

// A white glyph with a dark rim, centred; every glyph is sized as the digits are, filling most of the
// square's height, so the small quads of the grid stay readable.
void DrawDigit(Image& img, const Fonts& f, const char* glyph) {
    Vec2 c{float(img.w) / 2.f, float(img.h) / 2.f};
    Mask probe = f.sansBold.Text("0", 100.f);
    if (probe.Empty()) return;
    float px = 100.f * 0.8f * float(img.h) / float(probe.h);
    Mask fill = f.sansBold.Text(glyph, px, px * 0.03f);
    Mask edge = f.sansBold.Text(glyph, px, px * 0.16f);
    FillMaskCentred(img, edge, c, [](Vec2) { return Hex(0x08131C); });
    FillMaskCentred(img, fill, c, [](Vec2) { return Hex(0xFFFFFF); });
}

}  // namespace

void AddModesPictures(std::vector<Picture>& out) {
    auto add = [&](std::string name, int w, int h, std::function<void(Image&, const Fonts&)> draw) {
        out.push_back({std::move(name), "menu", w, h, std::move(draw), false});
    };
    add("Level/pblv_randomtile", 512, 128,
        [](Image& img, const Fonts& f) { DrawTitlePlate(img, f, "RANDOM"); });
    add("Level/pblv_challenge", 512, 128,
        [](Image& img, const Fonts& f) { DrawTitlePlate(img, f, "CHALLENGE"); });
    add("Level/pblv_random", 192, 192,
        [](Image& img, const Fonts&) { DrawIconPlate(img, IconDie, Hex(0xB8572E)); });
    add("Level/mode_left", 256, 160,
        [](Image& img, const Fonts&) { DrawIconPlate(img, IconArrowLeft, Hex(0x2B8C80)); });
    add("Level/mode_right", 256, 160,
        [](Image& img, const Fonts&) { DrawIconPlate(img, IconArrowRight, Hex(0x2B8C80)); });
    add("Level/mode_menu", 192, 192,
        [](Image& img, const Fonts&) { DrawIconPlate(img, IconHome, Hex(0x3A6F9E)); });
    add("Level/mode_cell", 192, 224, [](Image& img, const Fonts&) { DrawCellPanel(img); });
    add("Level/fr__blue", 192, 192, [](Image& img, const Fonts&) { DrawBallFrame(img); });
    add("Level/fr__lock", 128, 128, [](Image& img, const Fonts&) { DrawLock(img); });
    for (int d = 0; d <= 9; ++d) {
        const std::string digit(1, char('0' + d));
        add("NumW/num_" + digit, 64, 64,
            [digit](Image& img, const Fonts& f) { DrawDigit(img, f, digit.c_str()); });
    }
    add("NumW/num_colon", 64, 64, [](Image& img, const Fonts& f) { DrawDigit(img, f, ":"); });
    const char* looks[3] = {"_normal", "_pressed", "_disabled"};
    for (int look = 0; look < 3; ++look) {
        add(std::string("BtnChallenge") + looks[look], 128, 128,
            [look](Image& img, const Fonts&) { DrawMenuModeButton(img, IconLadder, 0xC9772A, look); });
        add(std::string("BtnRandom") + looks[look], 128, 128,
            [look](Image& img, const Fonts&) { DrawMenuModeButton(img, IconDie, 0xB8572E, look); });
        add(std::string("BtnPages") + looks[look], 128, 128,
            [look](Image& img, const Fonts&) { DrawMenuModeButton(img, IconPages, 0x3A7BD5, look); });
    }
}

}  // namespace artgen
