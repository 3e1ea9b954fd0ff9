// Pictures of the menus and dialogs: buttons in three looks, their icons, the title, the help card,
// level digits, the preview frame, level-page markers, the dialog panel and the star.
//
// Icons are signed-distance shapes in a 100-unit box centred on the origin, so one definition gives the
// fill, the outline and the shadow at any size.
#include <numbers>

#include "tools/artgen/pictures.h"

namespace artgen {

namespace {

// Builds interface artwork from distance functions: an icon function maps a point to a signed
// distance, and shapes are joined with min and cut with max against a negated distance. DrawIcon
// turns such a function into shadow, outline and fill, and DrawButtonWith paints a button body and
// calls back for its content, so icons don't need to know how far a pressed button has sunk.
// Larger pictures are layered back to front from the same pieces. AddUiPictures registers closures
// that hold pointers into the static button table, and the drawing happens when they are called.
constexpr float kPi = std::numbers::pi_v<float>;
const Color kWhite = Hex(0xFFFFFF);
const Color kNavy = Hex(0x0D2B3A);

float Cap(Vec2 p, Vec2 a, Vec2 b, float r) {
    return SdSegment(p, a, b) - r;
}
float Tri(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return SdPolygon(p, {a, b, c});
}

float IconHint(Vec2 p) {
    float glass = std::min(SdCircle(p, {0, -6}, 23), SdRoundBox(p, {0, 16}, {12, 9}, 3));
    // y points down, so these angles, 189 to 261 degrees, lie at the upper left of the glass.
    float shine = SdArc(p, {0, -6}, 14, kPi * 1.05f, kPi * 1.45f) - 2.6f;  // a glint, cut out of the glass
    float bulb = std::max(glass, -shine);
    float base = std::min(SdRoundBox(p, {0, 31}, {12, 3.5f}, 3.5f), SdRoundBox(p, {0, 40}, {8, 3.5f}, 3.5f));
    // A start value larger than any distance in the icon, so the first ray always replaces it.
    float rays = 1e9f;
    for (float deg : {-150.f, -120.f, -90.f, -60.f, -30.f}) {
        Vec2 d{std::cos(deg * kPi / 180.f), std::sin(deg * kPi / 180.f)};
        // Rays begin at 27.5 from the bulb's centre (31 less the round end of 3.5), which leaves
        // 4.5 units of air round the 23-unit glass.
        rays = std::min(rays, Cap(p, Vec2{0, -6} + d * 31.f, Vec2{0, -6} + d * 41.f, 3.5f));
    }
    return std::min(std::min(bulb, base), rays);
}

float IconReshuffle(Vec2 p) {
    // One path runs from top left to bottom right and the other is its mirror image about the
    // horizontal axis, so a coordinate changed in one has to be changed in the other with y
    // negated.
    float a = std::min(Cap(p, {-38, -18}, {-14, -18}, 5.5f),
                       std::min(Cap(p, {-14, -18}, {14, 18}, 5.5f), Cap(p, {14, 18}, {28, 18}, 5.5f)));
    a = std::min(a, Tri(p, {24, 4}, {44, 18}, {24, 32}));
    float b = std::min(Cap(p, {-38, 18}, {-14, 18}, 5.5f),
                       std::min(Cap(p, {-14, 18}, {14, -18}, 5.5f), Cap(p, {14, -18}, {28, -18}, 5.5f)));
    b = std::min(b, Tri(p, {24, -32}, {44, -18}, {24, -4}));
    // A gap where the paths cross shows which one passes over.
    b = std::max(b, -(SdSegment(p, {-14, -18}, {14, 18}) - 10.f));
    // The two are joined after the cut; cutting the union would erase the upper path too. The cut
    // is 10 wide on each side and the stroke 5.5, which leaves gaps of 4.5.
    return std::min(a, b);
}

// A ring from 18.5 to 31.5 units about (-8, -8) with a handle starting inside the ring's band, so
// no gap shows. The zoom signs share this centre and reach 17 units, which keeps them 1.5 clear of
// the ring.
float Magnifier(Vec2 p) {
    return std::min(std::fabs(SdCircle(p, {-8, -8}, 25)) - 6.5f, Cap(p, {12, 12}, {34, 34}, 8.5f));
}
float IconZoomIn(Vec2 p) {
    return std::min(Magnifier(p), std::min(Cap(p, {-20, -8}, {4, -8}, 5), Cap(p, {-8, -20}, {-8, 4}, 5)));
}
float IconZoomOut(Vec2 p) {
    return std::min(Magnifier(p), Cap(p, {-20, -8}, {4, -8}, 5));
}

float IconExit(Vec2 p) {
    float bracket =
        std::min(Cap(p, {-4, -36}, {-34, -36}, 5.5f),
                 std::min(Cap(p, {-34, -36}, {-34, 36}, 5.5f), Cap(p, {-34, 36}, {-4, 36}, 5.5f)));
    float arrow = std::min(Cap(p, {-14, 0}, {22, 0}, 6), Tri(p, {16, -20}, {42, 0}, {16, 20}));
    return std::min(bracket, arrow);
}

float IconAgain(Vec2 p) {
    // The arc starts about 38 degrees above the right-hand direction and sweeps clockwise through
    // 283 degrees, leaving an opening of 1.35 radians at the top for the arrowhead.
    float a0 = -kPi / 2.f + 0.9f, a1 = a0 + 2.f * kPi - 1.35f;
    float arc = SdArc(p, {0, 2}, 29, a0, a1) - 6.5f;
    Vec2 radial{std::cos(a1), std::sin(a1)};
    // The direction of growing angle, along which the arrow points. The head extends 16 units of
    // the roughly 39-unit opening, so it stops short of the arc's start.
    Vec2 tangent{-radial.y, radial.x};
    Vec2 e = Vec2{0, 2} + radial * 29.f;
    float head =
        Tri(p, e + tangent * 16.f, e - tangent * 2.f + radial * 15.f, e - tangent * 2.f - radial * 15.f);
    return std::min(arc, head);
}

float IconMenu(Vec2 p) {
    return std::min(Cap(p, {-30, -22}, {30, -22}, 6),
                    std::min(Cap(p, {-30, 0}, {30, 0}, 6), Cap(p, {-30, 22}, {30, 22}, 6)));
}
float IconLeft(Vec2 p) {
    return std::min(Cap(p, {12, -30}, {-14, 0}, 8.5f), Cap(p, {-14, 0}, {12, 30}, 8.5f));
}
float IconRight(Vec2 p) {
    // Negating x of the sample point mirrors the shape, so an edit to IconLeft changes both
    // arrows.
    return IconLeft({-p.x, p.y});
}

float IconPrivacy(Vec2 p) {
    float shield = SdPolygon(p, {{0, -40}, {32, -28}, {30, 6}, {0, 40}, {-30, 6}, {-32, -28}}) - 3.f;
    float check = std::min(Cap(p, {-14, 0}, {-4, 12}, 5), Cap(p, {-4, 12}, {16, -14}, 5));
    // The check mark is cut out, not painted, so the button's own colour shows through it.
    return std::max(shield, -check);
}
float IconPlay(Vec2 p) {
    return SdPolygon(p, {{-20, -30}, {32, 0}, {-20, 30}}) - 5.f;
}

// A speaker with sound waves, or with a cross for muted; both centred on the box.
float Speaker(Vec2 p) {
    float body = SdRoundBox(p, {-25, 0}, {10, 13}, 2.5f);
    float cone = SdPolygon(p, {{-18, -13}, {5, -34}, {5, 34}, {-18, 13}}) - 2.5f;
    return std::min(body, cone);
}
float IconSound(Vec2 p) {
    float waves =
        std::min(SdArc(p, {5, 0}, 17, -0.85f, 0.85f) - 4.5f, SdArc(p, {5, 0}, 32, -0.8f, 0.8f) - 4.5f);
    return std::min(Speaker(p), waves);
}
float IconSettings(Vec2 p) {
    // A gear: a ring with eight square teeth and a hole.
    const float r = std::sqrt(p.x * p.x + p.y * p.y);
    const float a = std::atan2(p.y, p.x);
    // The cosine completes eight cycles per turn, one for each tooth. It exceeds 0.25 for about 42
    // percent of a cycle, so a tooth is about 19 degrees wide, with its top at radius 34 and the
    // valleys at 25.
    const float tooth = std::cos(8.f * a) > 0.25f ? 9.f : 0.f;
    const float outer = r - (25.f + tooth);
    // The second term cuts the hole of radius 11.
    return std::max(outer * 0.8f, -(r - 11.f));
}
float IconMuted(Vec2 p) {
    float cross = std::min(Cap(p, {18, -14}, {40, 14}, 5.5f), Cap(p, {18, 14}, {40, -14}, 5.5f));
    return std::min(Speaker(p), cross);
}

// A hooked arrow: along the top to the right, round and back along the bottom, head on the left.
float IconUndo(Vec2 p) {
    // The half circle about (6, 6) with radius 22 ends exactly at (6, -16) and (6, 28), where the
    // two straight strokes begin. Moving one of the three breaks the joint.
    float path =
        std::min(Cap(p, {-16, -16}, {6, -16}, 6),
                 std::min(SdArc(p, {6, 6}, 22, -kPi / 2.f, kPi / 2.f) - 6.f, Cap(p, {6, 28}, {-22, 28}, 6)));
    return std::min(path, Tri(p, {-40, -16}, {-16, -36}, {-16, 4}));
}
float IconRedo(Vec2 p) {
    return IconUndo({-p.x, p.y});
}
float IconPause(Vec2 p) {
    return std::min(SdRoundBox(p, {-14, 0}, {8, 28}, 3), SdRoundBox(p, {14, 0}, {8, 28}, 3));
}
struct ButtonKind {
    const char* name;
    // Measured in the 100-unit box; DrawIcon does the scaling.
    float (*icon)(Vec2);
    uint32_t colour;
    const char* atlas;  // "ui" for the buttons a level shows, "menu" for those only other screens show
};
// Each row yields three button pictures and later one plain icon, in the order of the rows, so
// moving a row changes the order of the catalog.
const ButtonKind kButtons[] = {
    {"Hint", IconHint, 0xE29A2E, "ui"},     {"Reshuffle", IconReshuffle, 0x7A66C6, "ui"},
    {"ZoomIn", IconZoomIn, 0x3A7BD5, "ui"}, {"ZoomOut", IconZoomOut, 0x3A7BD5, "ui"},
    {"Exit", IconExit, 0xD9534A, "ui"},     {"Again", IconAgain, 0x3A9E57, "ui"},
    {"Menu", IconMenu, 0x27968A, "menu"},   {"Left", IconLeft, 0x27968A, "menu"},
    {"Right", IconRight, 0x27968A, "menu"}, {"Privacy", IconPrivacy, 0x5A6F84, "menu"},
    {"Play", IconPlay, 0x3A9E57, "menu"},   {"Sound", IconSound, 0x27968A, "ui"},
    {"Muted", IconMuted, 0x7A8794, "ui"},   {"Settings", IconSettings, 0x5A6F84, "menu"},
    {"Undo", IconUndo, 0x2F8F9D, "ui"},     {"Redo", IconRedo, 0x2F8F9D, "ui"},
    {"Pause", IconPause, 0x5A6F84, "ui"},
};

// Draws an icon with its soft shadow; `scale` is pixels per icon unit.
void DrawIcon(Image& img, float (*icon)(Vec2), Vec2 centre, float scale, Color fill, Color shadow,
              Vec2 shadowOffset, float outline = 0.f, Color outlineColour = {}) {
    // Divides to get icon units and multiplies back to pixels. Without the second step the
    // smoothing of the edge and the outline width would vary with the icon's size.
    auto sd = [&](Vec2 q) { return icon((q - centre) / scale) * scale; };
    Paint(img, [&](Vec2 q) {
        // The shadow is full 2 pixels inside the shape and fades out beyond it; at a scale of 0.62
        // it is gone after 3.1 pixels.
        float d = sd(q - shadowOffset);
        return WithAlpha(shadow, shadow.a * (1.f - Smoothstep(-2.f, 4.f * scale / 0.8f, d)));
    });
    // The grown shape is painted before the fill, so what remains of it is a rim of the given
    // width in pixels.
    if (outline > 0.f)
        FillSolid(
            img, [&](Vec2 q) { return sd(q) - outline; }, outlineColour);
    FillSolid(img, sd, fill);
}

void DrawPlainIcon(Image& img, float (*icon)(Vec2)) {
    // For 128 pixels this is 1.14 pixels per unit, so the 100-unit box takes 114 and leaves about
    // 7 on each side for outline and shadow.
    float s = float(img.w) / 112.f;
    Vec2 c{float(img.w) / 2.f, float(img.h) / 2.f};
    DrawIcon(img, icon, c, s, kWhite, WithAlpha(Hex(0x000000), 0.4f), {0, 2.5f * s}, 2.2f * s,
             WithAlpha(Hex(0x0B1B2B), 0.7f));
}

// The order matters: the values are cast to int and DrawButtonWith expects 0 normal, 1 pressed and
// 2 disabled.
enum class Look { Normal, Pressed, Disabled };

void DrawButton(Image& img, const ButtonKind& kind, Look look) {
    // The centre and colour arrive from DrawButtonWith already adjusted for the look, so a pressed
    // icon sinks with its button and its shadow is mixed from the darkened colour. At 0.62 the
    // icon box takes 62 of the button's 128 pixels.
    DrawButtonWith(img, kind.colour, static_cast<int>(look), [&](Image& im, Vec2 body, float s, Color base) {
        DrawIcon(im, kind.icon, body, 0.62f * s, kWhite, WithAlpha(Scale(base, 0.45f), 0.75f), {0, 2.5f * s});
    });
}

// Isometric cube with tile faces, the game's emblem.
void DrawCubeEmblem(Image& img, Vec2 c, float size) {
    float s = size / 100.f;
    // Isometric corners: 43.3 and 25 are 50 times the cosine and sine of 30 degrees, so every cube
    // edge is 50 units long and the cube is 86.6 wide and 100 high for size 100.
    Vec2 top = c + Vec2{0, -50} * s, right = c + Vec2{43.3f, -25} * s, mid = c,
         left = c + Vec2{-43.3f, -25} * s;
    Vec2 down{0, 50.f * s};
    struct Face {
        Vec2 o, a, b;  // origin and edge vectors
        Color tint;
        int symbol;
    };
    // The top, left and right faces, each tinted darker than the one before as if lit from above.
    // Each is the parallelogram o + u * a + v * b with u and v from 0 to 1.
    Face faces[3] = {{left, top - left, mid - left, Hex(0xFFF8E8), 0},
                     {left, mid - left, down, Hex(0xEADCBC), 1},
                     {mid, right - mid, down, Hex(0xD2C19A), 2}};
    Vec2 hexagon[6] = {top, right, right + down, mid + down, left + down, left};
    std::vector<Vec2> hex(hexagon, hexagon + 6);
    // The corners lie 50 units from the centre and the navy border adds 5, so 56 contains the
    // whole cube.
    Bounds b = Around(c + Vec2{0, 0}, 56.f * s);
    FillSolid(
        img, [&](Vec2 q) { return SdPolygon(q, hex) - 5.f * s; }, kNavy, b);
    for (const Face& f : faces) {
        // The cross product of the two edges. It isn't zero, as no face has parallel edges, and
        // its sign cancels in uv.
        float det = f.a.x * f.b.y - f.a.y * f.b.x;
        float edge = std::min(Length(f.a), Length(f.b));
        auto uv = [&](Vec2 q) {
            Vec2 r = q - f.o;
            // Solves r = u * a + v * b by Cramer's rule: the middle of a face, r = (a + b) / 2,
            // gives (0.5, 0.5). Symbols described in these units are skewed together with their
            // face.
            return Vec2{(r.x * f.b.y - r.y * f.b.x) / det, (f.a.x * r.y - f.a.y * r.x) / det};
        };
        // Distances in face units are scaled back to pixels by the shorter edge; close enough for edges.
        auto sdUv = [&](auto fn) { return [&, fn](Vec2 q) { return fn(uv(q)) * edge; }; };
        // A darker square first, then a smaller rounded one, for a bevelled look. The half-size of
        // 0.47 leaves 3 percent on each side where the navy beneath shows as a seam, 1.8 pixels
        // for a 60-pixel edge.
        FillSolid(img, sdUv([](Vec2 u) {
                      return SdRoundBox(u, {0.5f, 0.5f}, {0.47f, 0.47f}, 0.02f);
                  }),
                  Scale(f.tint, 0.8f), b);
        FillSolid(img, sdUv([](Vec2 u) {
                      return SdRoundBox(u, {0.5f, 0.5f}, {0.4f, 0.4f}, 0.12f);
                  }),
                  f.tint, b);
        if (f.symbol == 0) {
            FillSolid(img, sdUv([](Vec2 u) { return SdCircle(u, {0.5f, 0.5f}, 0.26f); }), Hex(0x1F56B0), b);
            FillSolid(img, sdUv([](Vec2 u) { return SdCircle(u, {0.5f, 0.5f}, 0.17f); }), f.tint, b);
            FillSolid(img, sdUv([](Vec2 u) { return SdCircle(u, {0.5f, 0.5f}, 0.1f); }), Hex(0xC4151C), b);
        } else if (f.symbol == 1) {
            for (float u0 : {0.33f, 0.67f})
                FillSolid(img, sdUv([u0](Vec2 u) {
                              return SdSegment(u, {u0, 0.25f}, {u0, 0.75f}) - 0.07f;
                          }),
                          Hex(0x12804A), b);
        } else {
            FillSolid(img, sdUv([](Vec2 u) {
                          return SdRoundBox(u, {0.5f, 0.5f}, {0.2f, 0.2f}, 0.05f);
                      }),
                      Hex(0xC4151C), b);
        }
    }
}

void DrawTitle(Image& img, const Fonts& f) {
    const char* text = "Cubitaire";
    float emblem = float(img.h) * 0.8f;
    DrawCubeEmblem(img, {float(img.h) * 0.5f, float(img.h) * 0.52f}, emblem);
    float left = float(img.h) * 0.98f, right = float(img.w) - float(img.h) * 0.12f;
    float px = float(img.h) * 0.6f, tracking = float(img.h) * 0.008f;
    // A trial at the full size measures the width. The next step only ever shrinks the text: at
    // 1024 by 256 there are about 742 pixels of room, so a trial of 900 would take the size from
    // 153.6 to about 127.
    Mask probe = f.sansBold.Text(text, px, 0.f, tracking);
    // Without text the emblem stands alone, and the division by the width is never reached.
    if (probe.Empty()) return;
    px *= std::min(1.f, (right - left) / float(probe.w));
    // Taken again from the final size, so the letter spacing shrinks with the letters.
    tracking = px * 0.013f;
    float outline = px * 0.06f;
    Mask fill = f.sansBold.Text(text, px, 0.f, tracking);
    Mask edge = f.sansBold.Text(text, px, 2.f * outline, tracking);
    Mask shadow = Blur(edge, int(px * 0.035f) + 1);
    // Subtracting the offset puts the ink where it is wanted. All three masks are then drawn from
    // this one origin, so the wider outline and the shadow stay aligned with the letters.
    int x = int(left + (right - left - float(fill.w)) / 2.f) - fill.ox;
    int y = int(float(img.h) * 0.5f - float(fill.h) / 2.f) - fill.oy;
    float top = float(y + fill.oy), height = float(fill.h);
    FillMask(
        img, shadow, x, y + int(px * 0.06f), [](Vec2) { return Hex(0x000000); }, 0.5f);
    FillMask(img, edge, x, y, [](Vec2) { return kNavy; });
    FillMask(img, fill, x, y, [&](Vec2 q) {
        float t = Clamp01((q.y - top) / height);
        // The two halves don't meet in the same colour: the jump from 0xFFD15C to 0xFFC23D at
        // mid-height makes a sharp horizon, as on polished metal.
        Color c = t < 0.5f ? Mix(Hex(0xFFF7DC), Hex(0xFFD15C), t / 0.5f)
                           : Mix(Hex(0xFFC23D), Hex(0xE8801A), (t - 0.5f) / 0.5f);
        return c;
    });
}

void DrawPanelShape(Image& img, Bounds b, float radius, float alpha) {
    Vec2 c{float(b.x0 + b.x1) / 2.f, float(b.y0 + b.y1) / 2.f};
    Vec2 half{float(b.x1 - b.x0) / 2.f, float(b.y1 - b.y0) / 2.f};
    Fill(
        img, [&](Vec2 q) { return SdRoundBox(q, c, half, radius); },
        [&](Vec2 q) {
            // The gradient covers the top two radii and the colour is constant below. For the
            // 28-pixel radius of DrawPanel it ends 56 pixels down, at y = 58.
            float t = Clamp01((q.y - float(b.y0)) / (2.f * radius));
            return WithAlpha(Mix(Hex(0x1A3350), Hex(0x0E1A2B), t), alpha);
        });
    FillSolid(
        img,
        [&](Vec2 q) {
            // Shrinking the box and its radius by the same 2.5 keeps this 2-pixel line parallel to
            // the border round the corners.
            return std::fabs(SdRoundBox(q, c, half - Vec2{2.5f, 2.5f}, radius - 2.5f)) - 1.f;
        },
        WithAlpha(kWhite, 0.2f));
}

void DrawPanel(Image& img) {
    DrawPanelShape(img, {2, 2, img.w - 2, img.h - 2}, 28.f, 0.88f);
}

// The panel laid over itself, as one picture: where the menu's buttons sit over the turning tiles,
// one draw then does what two would. Pixels are premultiplied here, so p over p is p * (2 - alpha).
void DrawDensePanel(Image& img) {
    DrawPanel(img);
    for (size_t i = 0; i < img.px.size(); i += 4) {
        // Read before the inner loop, which changes the alpha as well. An alpha of 0.88 gives a
        // factor of 1.12 and a result of 0.9856, the same as 1 - 0.12 * 0.12.
        const float k = 2.f - img.px[i + 3];
        for (size_t c = 0; c < 4; ++c) img.px[i + c] *= k;
    }
}

// Centred lines of text with the first line's baseline at y.
void TextLines(Image& img, const Font& font, const std::vector<const char*>& lines, float cx, float y,
               float px, float spacing, Color colour) {
    for (const char* line : lines) {
        Mask m = font.Text(line, px);
        // A line that yields no mask ends the block, so the lines after it are left out too.
        if (m.Empty()) return;
        // Centred by the advance width, not by the ink as FillMaskCentred does.
        FillMask(img, m, int(cx - m.advance / 2.f), int(y), [colour](Vec2) { return colour; });
        y += spacing;
    }
}

// Drawn at full face size and then reduced, because the pips use coordinates of a 128-pixel face.
// Zero pips means a bare tile.
Image SmallTile(int size, int pips, bool selected) {
    Image face(kFaceSize, kFaceSize);
    if (pips > 0)
        DrawCirclesFace(face, pips);
    else
        DrawTileBody(face);
    if (selected) DrawMaskGlow(face, Hex(0xFFE9A0), Hex(0xFF9A1F), 0.22f);
    return Resize(face, size, size);
}

void DrawArrow(Image& img, Vec2 from, Vec2 to, float w, Color c) {
    Vec2 d = Normalize(to - from), n{-d.y, d.x};
    // The shaft stops where the head begins, so its round end can't blunt the tip. For w = 9 the
    // head is 21.6 long and 27 wide.
    Vec2 base = to - d * (w * 2.4f);
    FillSolid(
        img,
        [&](Vec2 q) {
            return std::min(Cap(q, from, base, w / 2.f),
                            Tri(q, to, base + n * (w * 1.5f), base - n * (w * 1.5f)));
        },
        c);
}

void DashedSquare(Image& img, Vec2 c, float half, Color col) {
    FillSolid(
        img,
        [&](Vec2 q) {
            float d = std::fabs(SdRoundBox(q, c, {half, half}, half * 0.25f)) - 1.5f;
            // This sum changes by one per pixel along horizontal and vertical sides alike, so the
            // dashes come out equally long on both.
            float along = q.x - c.x + q.y - c.y;  // dashes along both directions
            // Negative for 5 of every 10 pixels: at along = 0 the remainder is 0 and the result
            // 2.5, a gap; at 5 it is -2.5, the middle of a dash. The maximum below keeps the
            // outline just inside dashes.
            float dash = std::fabs(std::fmod(std::fabs(along) + 100.f, 10.f) - 5.f) - 2.5f;
            return std::max(d, dash);
        },
        col);
}

}  // namespace

void DrawHelpCard(Image& img, const Font& headingFont, const Font& textFont, const HelpText& help) {
    // The panel follows the image size, but the contents below use fixed positions for a card of
    // 1024 by 512.
    DrawPanelShape(img, {4, 4, img.w - 4, img.h - 4}, 36.f, 0.94f);
    const Color text = Hex(0xE6EEF5), open = Hex(0x4BE38C);
    Mask heading = headingFont.Text(help.heading, 40.f);
    // Without a heading the card stays an empty panel; the columns are not drawn either.
    if (heading.Empty()) return;
    FillMask(img, heading, int(512.f - heading.advance / 2.f), 66, [](Vec2) { return Hex(0xFFD15C); });

    // 1: two matching free tiles, tapped.
    Image tile = SmallTile(96, 5, true);
    // The tiles are 96 wide and start at 68 and 188, so they leave a gap of 24 centred on the
    // column's middle, x = 176.
    Blit(img, tile, 176 - 108, 160);
    Blit(img, tile, 176 + 12, 160);
    // Touch points at the lower right of each tile, ringed so they stand out on ivory and on the panel.
    for (Vec2 tap : {Vec2{160, 252}, Vec2{280, 252}}) {
        const Color touch = Hex(0x5CE1FF);
        // A navy ring 7 pixels wide under a bright one of 4 leaves 1.5 pixels of dark edge on both
        // sides.
        FillSolid(
            img, [&](Vec2 q) { return std::fabs(SdCircle(q, tap, 21.f)) - 3.5f; }, WithAlpha(kNavy, 0.8f));
        FillSolid(
            img, [&](Vec2 q) { return std::fabs(SdCircle(q, tap, 21.f)) - 2.f; }, touch);
        FillSolid(
            img, [&](Vec2 q) { return SdCircle(q, tap, 10.f); }, kNavy);
        FillSolid(
            img, [&](Vec2 q) { return SdCircle(q, tap, 8.f); }, touch);
    }
    TextLines(img, textFont, help.columns[0], 176, 372, 24, 32, text);

    // 2: the free-tile rule, seen from above: a neighbour on the left and behind, open right and in front.
    constexpr int kT = 64;
    Vec2 centre{512, 214};
    // Neighbours are 68 pixels away: 64 for the tile and a gap of 4. The dashed squares use the
    // same step, so they mark exactly the places where a tile could lie.
    Blit(img, SmallTile(kT, 0, false), int(centre.x) - kT / 2 - 68, int(centre.y) - kT / 2);
    Blit(img, SmallTile(kT, 0, false), int(centre.x) - kT / 2, int(centre.y) - kT / 2 - 68);
    Blit(img, SmallTile(kT, 3, true), int(centre.x) - kT / 2, int(centre.y) - kT / 2);
    DashedSquare(img, centre + Vec2{68, 0}, 30, WithAlpha(open, 0.9f));
    DashedSquare(img, centre + Vec2{0, 68}, 30, WithAlpha(open, 0.9f));
    // Starts 4 pixels outside the middle tile, whose half-width is 32, and ends at 92, inside the
    // dashed square that reaches to 98.
    DrawArrow(img, centre + Vec2{36, 0}, centre + Vec2{92, 0}, 9, open);
    DrawArrow(img, centre + Vec2{0, 36}, centre + Vec2{0, 92}, 9, open);
    TextLines(img, textFont, help.columns[1], 512, 372, 24, 32, text);

    // 3: turning and zooming.
    Vec2 cube{830, 214};
    DrawCubeEmblem(img, cube, 120);
    // From 27 to 153 degrees with y pointing down, so the arc passes below the cube. Its radius of
    // 82 clears the cube, which reaches 60 from its centre.
    float a0 = kPi * 0.15f, a1 = kPi * 0.85f;
    FillSolid(
        img, [&](Vec2 q) { return SdArc(q, cube, 82, a0, a1) - 4.f; }, WithAlpha(kWhite, 0.9f));
    for (float a : {a0, a1}) {
        Vec2 r{std::cos(a), std::sin(a)}, t{-r.y, r.x};
        Vec2 e = cube + r * 82.f;
        // t points towards larger angles, which is outwards at the end of the arc but back into it
        // at the start, so it is reversed there.
        Vec2 dir = a == a0 ? t * -1.f : t;
        FillSolid(
            img, [&](Vec2 q) { return Tri(q, e + dir * 14.f, e - r * 11.f, e + r * 11.f); },
            WithAlpha(kWhite, 0.9f));
    }
    DrawIcon(img, IconZoomIn, {936, 140}, 0.7f, kWhite, WithAlpha(Hex(0x000000), 0.4f), {0, 2});
    TextLines(img, textFont, help.columns[2], 848, 372, 24, 32, text);
}

namespace {

void DrawHelp(Image& img, const Fonts& f) {
    DrawHelpCard(img, f.sansBold, f.sans,
                 {"How to play",
                  {{"Tap two free tiles", "with the same face", "to clear them."},
                   {"A tile is free when one side", "along its row and one side", "across rows are open."},
                   {"Drag to turn the board.", "Use the wheel or pinch", "to zoom."}}});
}

// digit must be 0 to 9, as it is added to the character '0'.
void DrawDigit(Image& img, const Fonts& f, int digit) {
    std::string text(1, char('0' + digit));
    float px = float(img.h) * 0.9f, outline = float(img.h) * 0.05f;
    Mask fill = f.sansBold.Text(text, px);
    Mask edge = f.sansBold.Text(text, px, 2.f * outline);
    if (fill.Empty() || edge.Empty()) return;
    Mask shadow = Blur(edge, 2);
    Vec2 c{float(img.w) / 2.f, float(img.h) / 2.f};
    float top = c.y - float(fill.h) / 2.f, height = float(fill.h);
    // Each mask is centred by its own ink, so the larger outline extends evenly past the digit.
    // The shadow is moved 3 pixels down and lies under both.
    FillMaskCentred(
        img, shadow, c + Vec2{0, 3}, [](Vec2) { return Hex(0x000000); }, 0.45f);
    FillMaskCentred(img, edge, c, [](Vec2) { return Hex(0x0E2233); });
    FillMaskCentred(img, fill, c,
                    [&](Vec2 q) { return Mix(kWhite, Hex(0xCFDDEB), Clamp01((q.y - top) / height)); });
}

void DrawPreviewFrame(Image& img) {
    float s = float(img.w);
    Vec2 c{s / 2.f, s / 2.f};
    // At 512 pixels the band runs from 8 to 32 pixels in from the edge, 24 wide. The outer 8 are
    // left for the shadow.
    Vec2 outerHalf{s / 2.f - 8.f, s / 2.f - 8.f}, innerHalf{s / 2.f - 32.f, s / 2.f - 32.f};
    auto sdOuter = [&](Vec2 q) { return SdRoundBox(q, c, outerHalf, 40.f); };
    auto sdInner = [&](Vec2 q) { return SdRoundBox(q, c, innerHalf, 20.f); };
    // The outer box with the inner one cut out; inside the opening the value is positive, so the
    // fills leave it transparent.
    auto sdFrame = [&](Vec2 q) { return std::max(sdOuter(q), -sdInner(q)); };
    const Vec2 light = Normalize({-0.7f, -1.f});
    Paint(img, [&](Vec2 q) {
        float d = sdOuter(q - Vec2{0, 4});
        // The last factor is zero inside the opening and reaches 1 six pixels outside it, which
        // keeps the shadow off the picture shown through the frame.
        return WithAlpha(Hex(0x000000), 0.4f * (1.f - Smoothstep(-4.f, 8.f, d)) * Clamp01(sdInner(q) / 6.f));
    });
    FillSolid(
        img, [&](Vec2 q) { return sdFrame(q); }, Hex(0x6B4A14));
    Fill(
        img, [&](Vec2 q) { return sdFrame(q) + 1.5f; },
        [&](Vec2 q) {
            // A rounded bar across the band: lit where its surface faces the light.
            float dOut = -sdOuter(q), dIn = sdInner(q), band = dOut + dIn;
            // The lower limit on the divisor avoids dividing by zero should the band width vanish.
            float t = dOut / std::max(band, 1e-3f);  // 0 at the outer edge, 1 at the inner edge
            Vec2 nOut = RoundBoxNormal(q, c, outerHalf, 40.f);
            // The normal points outwards at the outer edge, vanishes on the crest at t = 0.5 and
            // points inwards at the inner edge. Along the top side lit therefore goes from 0.82 to
            // -0.82, and along the bottom side the other way round.
            Vec2 n = nOut * (1.f - 2.f * t);
            float lit = Dot(n, light);
            Color gold = Mix(Hex(0xD9A441), Hex(0xFFE7A6), Clamp01(0.5f + 0.6f * lit));
            // Full brightness on the crest, 0.85 at the edges, which adds roundness where the
            // light alone would give a flat slope.
            return Scale(gold, 0.85f + 0.15f * std::sin(t * kPi));
        });
    FillSolid(
        img, [&](Vec2 q) { return std::fabs(sdInner(q) - 6.f) - 1.f; }, WithAlpha(Hex(0x6B4A14), 0.6f));
}

void DrawMarkerLock(Image& img) {
    Vec2 c{32, 32};
    FillSolid(
        img, [&](Vec2 q) { return SdCircle(q, c, 29); }, WithAlpha(kWhite, 0.55f));
    FillSolid(
        img, [&](Vec2 q) { return SdCircle(q, c, 27); }, WithAlpha(Hex(0x1D2B3C), 0.94f));
    const Color ink = Hex(0xF2F5F8);
    FillSolid(
        img,
        [&](Vec2 q) {
            // The arc from pi to 2 pi is the upper half, as y points down. It ends at (23.5, 26)
            // and (40.5, 26), where the straight legs take over and run into the body, whose top
            // is at 29.5.
            float shackle = std::min(
                SdArc(q, {32, 26}, 8.5f, kPi, 2.f * kPi) - 2.8f,
                std::min(Cap(q, {23.5f, 26}, {23.5f, 32}, 2.8f), Cap(q, {40.5f, 26}, {40.5f, 32}, 2.8f)));
            float body = SdRoundBox(q, {32, 39}, {13, 9.5f}, 3);
            float hole = std::min(SdCircle(q, {32, 37}, 2.8f), Cap(q, {32, 37}, {32, 43}, 1.4f));
            // The keyhole is taken out of the body before the shackle is joined, so the dark disc
            // shows through it.
            return std::min(shackle, std::max(body, -hole));
        },
        ink);
}

void DrawMarkerDone(Image& img) {
    Vec2 c{32, 32};
    FillSolid(
        img, [&](Vec2 q) { return SdCircle(q, c, 29); }, kWhite);
    Fill(
        img, [&](Vec2 q) { return SdCircle(q, c, 26); },
        [&](Vec2 q) { return Mix(Hex(0x5AD68C), Hex(0x23945A), Clamp01((q.y - 6.f) / 52.f)); });
    FillSolid(
        img,
        [](Vec2 q) {
            return std::min(Cap(q, {19, 33}, {28, 42}, 4.5f), Cap(q, {28, 42}, {45, 23}, 4.5f));
        },
        kWhite);
}

void DrawMarkerNew(Image& img, const Fonts& f) {
    Vec2 c{float(img.w) / 2.f, float(img.h) / 2.f};
    // The corner radius used below equals the half-height, which makes the ends full half circles.
    // The white border takes 2 of the 3 pixels of margin.
    Vec2 half{c.x - 3.f, c.y - 3.f};
    FillSolid(
        img,
        [&](Vec2 q) {
            return SdRoundBox(q, c, half + Vec2{2, 2}, half.y + 2.f);
        },
        kWhite);
    Fill(
        img, [&](Vec2 q) { return SdRoundBox(q, c, half, half.y); },
        [&](Vec2 q) { return Mix(Hex(0xFF8A4A), Hex(0xE0402A), Clamp01(q.y / float(img.h))); });
    Mask m = f.sansBold.Text("NEW", float(img.h) * 0.5f, 0.f, 1.f);
    // Without the text the coloured badge is still complete.
    if (m.Empty()) return;
    FillMaskCentred(
        img, Blur(m, 1), c + Vec2{0, 1.5f}, [](Vec2) { return Hex(0x7A1A0A); }, 0.6f);
    FillMaskCentred(img, m, c, [](Vec2) { return kWhite; });
}

void DrawStar(Image& img) {
    // A five-pointed star reaches r above its centre but only about 0.81 r below it, so the centre
    // is moved down by 3 percent to even out the margins. The gradient's height of 1.8 r follows
    // from the same numbers.
    Vec2 c{float(img.w) / 2.f, float(img.h) / 2.f + float(img.h) * 0.03f};
    float r = float(img.w) * 0.47f;
    FillSolid(
        img, [&](Vec2 q) { return SdStar(q, c, r, r * 0.45f, 5, 0.f) + 0.f; }, Hex(0x8A5A00));
    // Adding 0.07 r shrinks the star, about 2 pixels at 64, and leaves the brown one beneath as a
    // rim.
    Fill(
        img, [&](Vec2 q) { return SdStar(q, c, r, r * 0.45f, 5, 0.f) + r * 0.07f; },
        [&](Vec2 q) { return Mix(Hex(0xFFEB8A), Hex(0xF2A222), Clamp01((q.y - (c.y - r)) / (1.8f * r))); });
    FillSolid(
        img,
        [&](Vec2 q) {
            return SdStar(q, c - Vec2{0, r * 0.05f}, r * 0.45f, r * 0.2f, 5, 0.f);
        },
        WithAlpha(kWhite, 0.35f));
}

}  // namespace

void DrawButtonWith(Image& img, uint32_t colour, int look, const ButtonContent& content) {
    float s = float(img.w) / 128.f;
    Color base = Hex(colour);
    bool pressed = look == 1;
    // Darkened before anything is painted, so the lip, the body and the colour given to the
    // content all follow.
    if (pressed) base = Scale(base, 0.86f);
    float lift = pressed ? 1.5f * s : 6.f * s;  // how far the body stands above its lip
    Vec2 half{56.f * s, 53.f * s};
    float radius = 24.f * s;
    // Pressing moves the body, not the lip: normal is 58 + 6 and pressed 62.5 + 1.5, so the lip's
    // centre stays at 64 and the button seems to sink into it.
    Vec2 body{64.f * s, 58.f * s + (pressed ? 4.5f * s : 0.f)};
    Vec2 lip = body + Vec2{0, lift};
    auto sdBody = [&](Vec2 q) { return SdRoundBox(q, body, half, radius); };
    auto sdLip = [&](Vec2 q) { return SdRoundBox(q, lip, half, radius); };
    // Ground shadow, lip, body.
    Paint(img, [&](Vec2 q) {
        float d = SdRoundBox(q, lip + Vec2{0, 3.f * s}, half, radius);
        return WithAlpha(Hex(0x000000), 0.35f * (1.f - Smoothstep(-3.f * s, 5.f * s, d)));
    });
    // The lip is painted whole and the body then covers all but the strip below it, 6 units high
    // at rest and 1.5 when pressed.
    FillSolid(img, sdLip, Scale(base, 0.58f));
    Fill(img, sdBody, [&](Vec2 q) {
        float t = Clamp01((q.y - (body.y - half.y)) / (2.f * half.y));
        return Mix(Mix(base, kWhite, 0.28f), base, Smoothstep(0.f, 0.7f, t));
    });
    // Gloss on the upper half and a light rim along the top edge.
    Paint(img, [&](Vec2 q) {
        float d = sdBody(q);
        if (d > 0.f) return Color{0, 0, 0, 0};
        float gloss = SdEllipse(q, body - Vec2{0, half.y * 0.55f}, {half.x * 0.85f, half.y * 0.42f});
        // A line centred 1.5 units inside the border. The second factor is 1 near the top and
        // reaches zero 0.3 half-heights below the centre, so the lower edge gets no light.
        float rim =
            Clamp01(1.f - std::fabs(d + 1.5f * s) / (1.2f * s)) * Clamp01((body.y - q.y) / half.y + 0.3f);
        // The stronger of the two is taken, so the rim does not brighten further where it crosses
        // the gloss.
        float a = std::max(0.16f * Clamp01(0.5f - gloss / s), 0.45f * rim);
        return WithAlpha(kWhite, a);
    });
    // Comes after the gloss, which would otherwise veil the icon, and before the disabled look,
    // which has to grey the content too.
    content(img, body, s, base);
    if (look == 2) {
        Desaturate(img, 0.9f, 0.62f);
        // Colour and alpha are scaled alike because the pixels are premultiplied; scaling alpha
        // alone would leave the colours too bright for it.
        for (size_t i = 0; i < img.px.size(); ++i) img.px[i] *= 0.85f;  // also a little see-through
    }
}

void DrawButtonIcon(Image& img, float (*icon)(Vec2), Vec2 centre, float scale, Color shadow) {
    // The shadow offset is proportional to the scale: at 0.62 it is 2.5 pixels, just as DrawButton
    // has it on a 128-pixel button.
    DrawIcon(img, icon, centre, scale, kWhite, shadow, {0, 2.5f * scale / 0.62f});
}

void DrawEmblem(Image& img, Vec2 centre, float size) {
    DrawCubeEmblem(img, centre, size);
}

// The order of the calls is the order of the pictures in the catalog. The helpers differ in the
// page they assign, and none of them marks a picture as a tile face.
void AddUiPictures(std::vector<Picture>& out) {
    using Draw = std::function<void(Image&, const Fonts&)>;
    auto addTo = [&](const char* atlas, std::string name, int w, int h, Draw draw) {
        out.push_back({std::move(name), atlas, w, h, std::move(draw), false});
    };
    auto add = [&](std::string name, int w, int h, Draw draw) { addTo("ui", std::move(name), w, h, draw); };
    // Drawn by no screen but the Gallery, so no other screen holds them.
    auto addExtra = [&](std::string name, int w, int h, Draw draw) {
        addTo("extras", std::move(name), w, h, draw);
    };
    for (const ButtonKind& k : kButtons) {
        // The closures keep this pointer after the loop. It stays valid because the table is
        // static; a copy of the loop's row made on the stack would not do.
        const ButtonKind* kind = &k;
        addTo(k.atlas, std::string("Btn") + k.name + "_normal", 128, 128,
              [kind](Image& img, const Fonts&) { DrawButton(img, *kind, Look::Normal); });
        addTo(k.atlas, std::string("Btn") + k.name + "_pressed", 128, 128,
              [kind](Image& img, const Fonts&) { DrawButton(img, *kind, Look::Pressed); });
        addTo(k.atlas, std::string("Btn") + k.name + "_disabled", 128, 128,
              [kind](Image& img, const Fonts&) { DrawButton(img, *kind, Look::Disabled); });
    }
    // A second loop, so the plain icons follow after the complete set of buttons and don't
    // alternate with them.
    for (const ButtonKind& k : kButtons) {
        auto icon = k.icon;
        addExtra(std::string("Icon") + k.name, 128, 128,
                 [icon](Image& img, const Fonts&) { DrawPlainIcon(img, icon); });
    }
    // The large pictures that only one scene shows go on a page of their own, so the game holds them
    // only while such a scene is on screen.
    auto addScene = [&](std::string name, int w, int h, std::function<void(Image&, const Fonts&)> draw) {
        out.push_back({std::move(name), "scene", w, h, std::move(draw), false});
    };
    // The title alone on a page: the start screen shows it first, and the smaller its page, the sooner
    // that screen has it.
    out.push_back({"Title", "title", 1024, 256, DrawTitle, false});
    addScene("Help", 1024, 512, DrawHelp);
    for (int d = 0; d <= 9; ++d)
        addExtra("Digit" + std::to_string(d), 64, 96,
                 [d](Image& img, const Fonts& f) { DrawDigit(img, f, d); });
    addScene("PreviewFrame", 512, 512, [](Image& img, const Fonts&) { DrawPreviewFrame(img); });
    addExtra("MarkerLock", 64, 64, [](Image& img, const Fonts&) { DrawMarkerLock(img); });
    addExtra("MarkerDone", 64, 64, [](Image& img, const Fonts&) { DrawMarkerDone(img); });
    addExtra("MarkerNew", 96, 48, DrawMarkerNew);
    add("Panel", 128, 128, [](Image& img, const Fonts&) { DrawPanel(img); });
    add("PanelDense", 128, 128, [](Image& img, const Fonts&) { DrawDensePanel(img); });
    add("Star", 64, 64, [](Image& img, const Fonts&) { DrawStar(img); });
}

}  // namespace artgen
