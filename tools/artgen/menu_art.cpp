// Pictures of the menu: the Chinese title and help card, the help, statistics, fast-paging and tile-style
// buttons, and the marker ringing the chosen style.
#include <numbers>

#include "tools/artgen/pictures.h"

namespace artgen {
namespace {

// Draws the menu's pictures from signed distances, tile images and text masks. The icon functions
// measure distances around the origin with y down, so one function pointer per icon is enough for
// DrawIconButton, which hands placing and scaling to DrawButtonIcon. AddMenuPictures draws nothing
// itself: it appends entries whose callbacks do the drawing when they are called.
constexpr float kPi = std::numbers::pi_v<float>;

// Subtracting r moves the zero line outwards, giving a stroke 2 * r wide with round ends.
float Cap(Vec2 p, Vec2 a, Vec2 b, float r) {
    return SdSegment(p, a, b) - r;
}

float IconHelp(Vec2 p) {
    // Angles grow clockwise on screen, so the hook starts left of its centre, passes over the top
    // and ends straight below it at (0, -14 + 17) = (0, 3). The stem starts at that point with the
    // same half-width, so the join doesn't show.
    float hook = SdArc(p, {0, -14}, 17, -kPi * 1.15f, kPi * 0.5f) - 6.5f;
    float stem = Cap(p, {0, 3}, {0, 12}, 6.5f);
    float dot = SdCircle(p, {0, 32}, 7.5f);
    return std::min(std::min(hook, stem), dot);
}

// Three bars of a chart, standing on a base line.
float IconStats(Vec2 p) {
    const float bars = std::min(std::min(Cap(p, {-20, 24}, {-20, 4}, 6.5f), Cap(p, {0, 24}, {0, -26}, 6.5f)),
                                Cap(p, {20, 24}, {20, -8}, 6.5f));
    // The bars' round ends reach y = 24 + 6.5 = 30.5, just where the base line's upper edge lies
    // (34 - 3.5). Move one and the other must follow.
    return std::min(bars, Cap(p, {-30, 34}, {30, 34}, 3.5f));
}

// Both arms meet at the tip (dx - 12, 0), so the chevron points left; dx shifts it sideways.
float Chevron(Vec2 p, float dx) {
    return std::min(Cap(p, {dx + 10, -28}, {dx - 12, 0}, 7.5f), Cap(p, {dx - 12, 0}, {dx + 10, 28}, 7.5f));
}
float IconFastLeft(Vec2 p) {
    return std::min(Chevron(p, -10), Chevron(p, 18));
}
float IconFastRight(Vec2 p) {
    // Mirroring the sample point mirrors the shape and leaves distances true, so the edge stays
    // equally sharp.
    return IconFastLeft({-p.x, p.y});
}

void DrawIconButton(Image& img, float (*icon)(Vec2), uint32_t colour, int look) {
    DrawButtonWith(img, colour, look, [icon](Image& im, Vec2 c, float s, Color base) {
        DrawButtonIcon(im, icon, c, 0.62f * s, WithAlpha(Scale(base, 0.45f), 0.75f));
    });
}

// A style button shows a small tile of that style on its face.
void DrawStyleButton(Image& img, const Image& tile, uint32_t colour, int look) {
    // The tile is held by reference and callers pass temporaries, so this callback must not
    // outlive the call.
    DrawButtonWith(img, colour, look, [&tile](Image& im, Vec2 c, float s, Color) {
        int size = int(76.f * s);
        Image small = Resize(tile, size, size);
        Mask shadow = Blur(AlphaMask(small), 2);
        int x = int(c.x) - size / 2, y = int(c.y) - size / 2;
        // The shadow goes down before the tile, which then covers all but the offset part and the
        // blurred fringe.
        FillMask(
            im, shadow, x + 2, y + 4, [](Vec2) { return Hex(0x000000); }, 0.35f);
        Blit(im, small, x, y);
    });
}

Image MahjongTile() {
    Image face(kFaceSize, kFaceSize);
    DrawCirclesFace(face, 5);
    return face;
}

Image FruitTile(const Fonts& f) {
    Image face(kFaceSize, kFaceSize);
    DrawTileBody(face);
    Image glyph = f.emoji.ColorGlyph(U'\U0001F353');  // strawberry
    // Without a strawberry glyph the plain tile body is returned, which also avoids dividing by
    // zero below.
    if (glyph.w == 0) return face;
    // Fits the longer side to 96 px and keeps the proportions: a 192 x 160 glyph gets scale 0.5
    // and becomes 96 x 80.
    float scale = 96.f / float(std::max(glyph.w, glyph.h));
    Image g = Resize(glyph, int(float(glyph.w) * scale), int(float(glyph.h) * scale));
    Blit(face, g, (face.w - g.w) / 2, (face.h - g.h) / 2);
    return face;
}

// A glowing gold ring with a tick, drawn around the chosen style's button.
void DrawStyleMarker(Image& img) {
    Vec2 c{float(img.w) / 2.f, float(img.h) / 2.f};
    float r = float(img.w) * 0.44f;
    Paint(img, [&](Vec2 q) {
        // The absolute distance makes the glow fade to both sides of the outline, reaching zero 10
        // px away. At 160 px wide, r is 70.4, so it dies out right at the picture's edge.
        float d = std::fabs(SdRoundBox(q, c, {r, r}, r * 0.42f));
        return WithAlpha(Hex(0xFFD65C), 0.55f * (1.f - Smoothstep(0.f, 10.f, d)));
    });
    FillSolid(
        img,
        [&](Vec2 q) {
            return std::fabs(SdRoundBox(q, c, {r, r}, r * 0.42f)) - 3.5f;
        },
        Hex(0xFFE9A0));
    // Sits on the ring's upper right corner. The dark disc is 3 px larger than the green one,
    // which leaves a rim separating the badge from the gold.
    Vec2 badge = c + Vec2{r * 0.78f, -r * 0.78f};
    FillSolid(
        img, [&](Vec2 q) { return SdCircle(q, badge, 17.f); }, Hex(0x0D2B3A));
    FillSolid(
        img, [&](Vec2 q) { return SdCircle(q, badge, 14.f); }, Hex(0x3A9E57));
    FillSolid(
        img,
        [&](Vec2 q) {
            return std::min(Cap(q, badge + Vec2{-7, 0}, badge + Vec2{-2, 6}, 2.8f),
                            Cap(q, badge + Vec2{-2, 6}, badge + Vec2{8, -6}, 2.8f));
        },
        Hex(0xFFFFFF));
}

void DrawTitleZh(Image& img, const Fonts& f) {
    const char* text = "立方麻将";
    float h = float(img.h);
    DrawEmblem(img, {h * 0.5f, h * 0.52f}, h * 0.8f);
    float left = h * 0.98f, right = float(img.w) - h * 0.12f;
    float px = h * 0.62f;
    Mask probe = f.cjk.Text(text, px);
    if (probe.Empty()) return;
    // Only ever shrinks. In a 1024 x 256 picture the room is about 742 px, so a probe 928 px wide
    // scales px by 0.8, while a narrower one than the room keeps its size.
    px *= std::min(1.f, (right - left) / float(probe.w));
    float outline = px * 0.06f;
    Mask fill = f.cjk.Text(text, px, 0.f, px * 0.04f);
    Mask edge = f.cjk.Text(text, px, 2.f * outline, px * 0.04f);
    Mask shadow = Blur(edge, int(px * 0.035f) + 1);
    // FillMask adds the mask's ox and oy, so they are subtracted here to centre the inked area
    // rather than the pen origin. Edge and shadow use the same origin, which keeps them lined up
    // with the letters.
    int x = int(left + (right - left - float(fill.w)) / 2.f) - fill.ox;
    int y = int(h * 0.5f - float(fill.h) / 2.f) - fill.oy;
    float top = float(y + fill.oy), height = float(fill.h);
    FillMask(
        img, shadow, x, y + int(px * 0.06f), [](Vec2) { return Hex(0x000000); }, 0.5f);
    FillMask(img, edge, x, y, [](Vec2) { return Hex(0x0D2B3A); });
    FillMask(img, fill, x, y, [&](Vec2 q) {
        float t = Clamp01((q.y - top) / height);
        // The two ramps don't meet: the colour jumps from 0xFFD15C to 0xFFC23D at half height,
        // giving a metallic horizon line.
        return t < 0.5f ? Mix(Hex(0xFFF7DC), Hex(0xFFD15C), t / 0.5f)
                        : Mix(Hex(0xFFC23D), Hex(0xE8801A), (t - 0.5f) / 0.5f);
    });
}

void DrawHelpZh(Image& img, const Fonts& f) {
    DrawHelpCard(img, f.cjk, f.cjk,
                 {"玩法",
                  {{"点击两张图案相同的", "空闲牌，", "即可消除。"},
                   {"一张牌的行内一侧", "和行间一侧都空着，", "它就是空闲牌。"},
                   {"拖动可旋转牌堆，", "滚轮或双指捏合", "可缩放。"}}});
}

}  // namespace

void AddMenuPictures(std::vector<Picture>& out) {
    auto add = [&](std::string name, int w, int h, std::function<void(Image&, const Fonts&)> draw) {
        out.push_back({std::move(name), "menu", w, h, std::move(draw), false});
    };
    const char* looks[3] = {"_normal", "_pressed", "_disabled"};
    // The index picks both the name suffix and the look passed to the button, so the order of
    // looks matters. Callbacks capture it by value because they outlive the loop.
    for (int look = 0; look < 3; ++look) {
        add(std::string("BtnHelp") + looks[look], 128, 128,
            [look](Image& img, const Fonts&) { DrawIconButton(img, IconHelp, 0x3A7BD5, look); });
        add(std::string("BtnStats") + looks[look], 128, 128,
            [look](Image& img, const Fonts&) { DrawIconButton(img, IconStats, 0x8A5CC7, look); });
        add(std::string("BtnFastLeft") + looks[look], 128, 128,
            [look](Image& img, const Fonts&) { DrawIconButton(img, IconFastLeft, 0x1F7A70, look); });
        add(std::string("BtnFastRight") + looks[look], 128, 128,
            [look](Image& img, const Fonts&) { DrawIconButton(img, IconFastRight, 0x1F7A70, look); });
        add(std::string("BtnStyleMahjong") + looks[look], 128, 128,
            [look](Image& img, const Fonts&) { DrawStyleButton(img, MahjongTile(), 0x5A6F84, look); });
        add(std::string("BtnStyleFruit") + looks[look], 128, 128,
            [look](Image& img, const Fonts& f) { DrawStyleButton(img, FruitTile(f), 0x5A6F84, look); });
    }
    add("StyleMarker", 160, 160, [](Image& img, const Fonts&) { DrawStyleMarker(img); });
    // Large and shown only by the menu and the start screen, like the title and help they stand in for,
    // and on the same pages.
    auto addScene = [&](std::string name, int w, int h, std::function<void(Image&, const Fonts&)> draw) {
        out.push_back({std::move(name), "scene", w, h, std::move(draw), false});
    };
    out.push_back({"Menu/title_zh", "title", 1024, 256, DrawTitleZh, false});
    addScene("Menu/help_zh", 1024, 512, DrawHelpZh);
}

}  // namespace artgen
