// Everything drawn on tiles: the ivory body, the 34 mahjong faces, the 36 produce faces, the back, the
// dark overlay of blocked tiles, the selection and hint markers and the board effects.
//
// Tile faces are opaque over the whole square: the cube shows the same texture on all six sides, so the
// outer band reads as the cube's bevelled edge and the rounded ivory panel as its face. Symbols stay
// inside a ~96 px box and use heavy strokes, because a tile is about 40 px tall on a phone.
#include <array>
#include <numbers>

#include "tools/artgen/pictures.h"

namespace artgen {

namespace {

// Face painters follow one pattern: lay an opaque body over the square, then stack shapes back to
// front, so the order of the calls decides what stays visible. Shapes are signed distances,
// negative inside, and most symbol positions are literal pixels of a 128-pixel square, while the
// body, the dark overlay and the glow rescale to the image width. Nothing is drawn while the
// catalog is built: AddTilePictures stores closures, and the pixels appear when a caller runs a
// picture's draw function. The painters share constants and no mutable state, so pictures can be
// drawn in whatever order the caller likes.
constexpr float kS = float(kFaceSize);
constexpr Vec2 kCentre{kS / 2.f, kS / 2.f};
constexpr float kInset = 4.5f;   // width of the cube-edge band around the face panel
constexpr float kRadius = 18.f;  // corner radius of the face panel
// 64 - 4.5 = 59.5, so the panel covers 4.5 to 123.5 on both axes of a 128-pixel face.
const Vec2 kPanelHalf{kS / 2.f - kInset, kS / 2.f - kInset};
// y grows downwards, so the negative y points up. Normalised this is about (-0.62, -0.78): a top
// edge catches more light (0.78) than a left edge (0.62), and bottom and right edges get the same
// values negated.
const Vec2 kLight = Normalize({-0.8f, -1.f});  // light from the top left

const Color kIvory = Hex(0xFFFBEF);
const Color kIvoryLow = Hex(0xF1E6CC);
const Color kInk = Hex(0x161A2E);
const Color kRed = Hex(0xC4151C);
const Color kGreen = Hex(0x12804A);
const Color kBlue = Hex(0x1F56B0);
const Color kWhite = Hex(0xFFFFFF);

// The rim pair is blended by how squarely the edge faces the light, the face pair by height from
// top to bottom.
struct BodyLook {
    Color rimLight, rimDark, faceTop, faceBottom;
};
// These copy kIvory and kIvoryLow and so stand below them: constants of one file that are set up
// at run time are initialised in order of definition, and an earlier use would read a colour not
// yet filled in.
const BodyLook kIvoryLook{Hex(0xE2D3AE), Hex(0x9C8660), kIvory, kIvoryLow};
const BodyLook kJadeLook{Hex(0x3DB3A2), Hex(0x0B4A44), Hex(0x2A9A8B), Hex(0x17695F)};

// Works in the fixed 128-pixel space. A caller with an image of another size has to scale the
// point first, as DrawCubeDark and DrawMaskGlow do.
float PanelSd(Vec2 q) {
    return SdRoundBox(q, kCentre, kPanelHalf, kRadius);
}

// Overwrites pixels instead of blending, so it has to come first in a painter; whatever was in the
// image is lost. The geometry comes from the width alone, which assumes a square image.
void DrawBody(Image& img, const BodyLook& look) {
    float s = float(img.w);
    Vec2 c{s / 2.f, s / 2.f};
    float k = s / kS;
    Vec2 half{s / 2.f - kInset * k, s / 2.f - kInset * k};
    float radius = kRadius * k;
    for (int y = 0; y < img.h; ++y) {
        for (int x = 0; x < img.w; ++x) {
            Vec2 q{float(x) + 0.5f, float(y) + 0.5f};
            // Cube edge: shaded by which way the edge faces.
            Vec2 nOuter = RoundBoxNormal(q, c, {s / 2.f, s / 2.f}, s * 0.2f);
            // Runs from -1 to 1 and is mapped to 0..1 for the blend. Along the top edge it is
            // 0.78, giving 0.89 of the light rim colour; along the bottom it is -0.78, giving
            // 0.11.
            float litOuter = Dot(nOuter, kLight);
            Color rim = Mix(look.rimDark, look.rimLight, 0.5f + 0.5f * litOuter);
            // Face panel: a soft cushion, lighter towards the light, darker away from it.
            float d = SdRoundBox(q, c, half, radius);
            float t = q.y / s;
            Color face = Mix(look.faceTop, look.faceBottom, t);
            // 1 at the panel's border, falling to 0 ten face pixels inside, so the shading below
            // touches a narrow cushion and leaves the middle flat for the symbol.
            float edge = 1.f - Smoothstep(0.f, 10.f * k, -d);
            float lit = Dot(RoundBoxNormal(q, c, half, radius), kLight);
            face = Scale(face, 1.f - 0.07f * edge);
            if (lit > 0.f) face = Mix(face, kWhite, edge * lit * 0.55f);
            // lit is negative here, so the factor drops below 1: fully turned away at the border
            // gives 1 - 0.16 = 0.84.
            if (lit < 0.f) face = Scale(face, 1.f + edge * lit * 0.16f);
            // A thin dark line where panel meets edge gives the face a crisp outline at small sizes.
            float line = Clamp01(1.f - std::fabs(d + 0.6f * k) / (1.2f * k));
            // The line is strongest 0.6 pixels inside the border and gone 1.2 pixels to either
            // side of that, where the factor returns to 1.
            face = Scale(face, 1.f - 0.18f * line);
            // Half a pixel of blend on each side of the border smooths the corners: d = -0.5 is
            // pure face, 0 an even mix, 0.5 pure rim.
            Color out = Mix(rim, face, Clamp01(0.5f - d));
            float* p = img.At(x, y);
            p[0] = out.r;
            p[1] = out.g;
            p[2] = out.b;
            p[3] = 1.f;
        }
    }
}

// Engraved look: a faint light copy below-right, then the ink.
void DrawGlyph(Image& img, const Mask& m, Vec2 centre, Color ink) {
    // The light copy goes first so that the ink covers all but its fringe. FillMaskCentred rounds
    // to whole pixels, so around a whole-number centre this offset becomes one pixel down, and one
    // pixel right for a mask of even width or none for an odd one.
    FillMaskCentred(img, m, centre + Vec2{0.8f, 1.2f}, [](Vec2) { return WithAlpha(kWhite, 0.75f); });
    FillMaskCentred(img, m, centre, [ink](Vec2) { return ink; });
}

// rank must be 1 to 9, because rank - 1 indexes the numerals without a check; AddTilePictures
// passes just those values.
void DrawCharacters(Image& img, const Fonts& f, int rank) {
    static const char* kNumerals[9] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
    DrawTileBody(img);
    // The numeral is what tells the nine apart, so it gets the heavier stroke and the larger share.
    Mask numeral = f.cjk.Text(kNumerals[rank - 1], 56.f, 5.f);
    Mask wan = f.cjk.Text("萬", 50.f, 2.6f);
    // Both masks are made before either is drawn, so a glyph that yields nothing leaves a bare
    // tile and not half a face.
    if (numeral.Empty() || wan.Empty()) return;
    DrawGlyph(img, numeral, {64.f, 38.f}, kInk);
    DrawGlyph(img, wan, {64.f, 91.f}, kRed);
}

// Serves the faces made of one large character. An empty mask leaves the plain body, as in
// DrawCharacters.
void DrawBigGlyph(Image& img, const Fonts& f, const char* glyph, Color ink, float px, float bold) {
    DrawTileBody(img);
    Mask m = f.cjk.Text(glyph, px, bold);
    if (m.Empty()) return;
    DrawGlyph(img, m, kCentre, ink);
}

// Five discs from large to small, each covering the middle of the one before, so what remains
// reads as rings. For r = 22 the radii are 22, 18.5, 12.3, 8.4 and 2.6. None exceeds r, so one
// bounding box serves them all.
void Pip(Image& img, Vec2 c, float r, Color col) {
    Bounds b = Around(c, r);
    FillSolid(
        img, [&](Vec2 q) { return SdCircle(q, c, r); }, Scale(col, 0.62f), b);
    FillSolid(
        img, [&](Vec2 q) { return SdCircle(q, c, r * 0.84f); }, col, b);
    FillSolid(
        img, [&](Vec2 q) { return SdCircle(q, c, r * 0.56f); }, kIvory, b);
    FillSolid(
        img, [&](Vec2 q) { return SdCircle(q, c, r * 0.38f); }, col, b);
    FillSolid(
        img, [&](Vec2 q) { return SdCircle(q, c, r * 0.12f); }, Mix(col, kWhite, 0.7f), b);
}

// Drawn in the same large-to-small way as Pip, but with a ring of beads that must come after the
// 35-pixel ivory disc, which would otherwise hide it.
void BigPip(Image& img) {
    Vec2 c = kCentre;
    auto disc = [&](float r, Color col) {
        FillSolid(
            img, [&](Vec2 q) { return SdCircle(q, c, r); }, col);
    };
    disc(45.f, Scale(kGreen, 0.6f));
    disc(42.f, kGreen);
    disc(35.f, kIvory);
    // Twelve beads 30 degrees apart. At radius 28.5 with a size of 4.2 they occupy 24.3 to 32.7,
    // inside the ivory ring that stays visible between the discs of 22 and 35.
    for (int i = 0; i < 12; ++i) {
        float a = float(i) * std::numbers::pi_v<float> / 6.f;
        Vec2 p = c + Vec2{std::cos(a), std::sin(a)} * 28.5f;
        FillSolid(
            img, [&](Vec2 q) { return SdCircle(q, p, 4.2f); }, kBlue, Around(p, 5.f));
    }
    disc(22.f, Scale(kRed, 0.7f));
    disc(20.f, kRed);
    disc(13.f, kIvory);
    disc(8.5f, kBlue);
    disc(3.f, kIvory);
}

// Adds pips to whatever is already in the image, so the body must be there first, as
// DrawCirclesFace arranges. A count outside 1 to 9 leaves the list empty and draws nothing.
void DrawCircles(Image& img, int n) {
    struct P {
        float x, y, r;
        Color c;
    };
    std::vector<P> pips;
    switch (n) {
        case 1:
            BigPip(img);
            // The single circle has its own artwork and skips the pip loop at the end.
            return;
        case 2:
            pips = {{64, 37, 22, kGreen}, {64, 91, 22, kBlue}};
            break;
        case 3:
            pips = {{34, 34, 17, kBlue}, {64, 64, 17, kRed}, {94, 94, 17, kGreen}};
            break;
        case 4:
            pips = {{40, 40, 19, kBlue}, {88, 40, 19, kGreen}, {40, 88, 19, kGreen}, {88, 88, 19, kBlue}};
            break;
        case 5:
            pips = {{35, 35, 16, kBlue},
                    {93, 35, 16, kGreen},
                    {64, 64, 16, kRed},
                    {35, 93, 16, kGreen},
                    {93, 93, 16, kBlue}};
            break;
        case 6:
            // Columns at 44 and 84, rows at 32, 64 and 96: a green pair above two red pairs.
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 2; ++c)
                    pips.push_back(
                        {44.f + 40.f * float(c), 32.f + 32.f * float(r), 14.5f, r == 0 ? kGreen : kRed});
            break;
        case 7:
            pips = {{33, 24, 12, kGreen}, {64, 36, 12, kGreen}, {95, 48, 12, kGreen}};
            // The red block begins at y = 62 (75 - 13), just under the lowest green pip, which
            // ends at y = 60 (48 + 12). Larger pips would make the two groups touch.
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < 2; ++c)
                    pips.push_back({46.f + 36.f * float(c), 75.f + 28.f * float(r), 13, kRed});
            break;
        case 8:
            // Rows 26 pixels apart with pips 25 pixels across leave a gap of one pixel; the column
            // runs from 12.5 to 115.5.
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 2; ++c)
                    pips.push_back({46.f + 36.f * float(c), 25.f + 26.f * float(r), 12.5f, kBlue});
            break;
        case 9: {
            const Color rows[3] = {kBlue, kRed, kGreen};
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    pips.push_back({32.f + 32.f * float(c), 32.f + 32.f * float(r), 14.5f, rows[r]});
            break;
        }
        default:
            break;
    }
    for (const P& p : pips) Pip(img, {p.x, p.y}, p.r, p.c);
}

// A bamboo stick from a to b: outlined body, a highlight down one side, a joint in the middle and
// flared ends.
void Stick(Image& img, Vec2 a, Vec2 b, float w, Color col) {
    // a and b must differ, because the whole stick is laid out along the direction between them.
    Vec2 dir = Normalize(b - a);
    // A quarter turn from dir. In stick coordinates u runs from 0 at a to len at b, and v runs
    // across, which lets slanted sticks share the code of upright ones.
    Vec2 perp{-dir.y, dir.x};
    float len = Length(b - a);
    // The end caps reach 0.7 pixels past a and b (3.2 - 2.5) and a little beyond the body
    // sideways; the extra w of margin covers both, so nothing is cut off.
    Bounds bounds = Around((a + b) / 2.f, len / 2.f + w);
    Color dark = Scale(col, 0.5f);
    Color light = Mix(col, kWhite, 0.5f);
    auto local = [&](Vec2 q) {
        Vec2 r = q - a;
        return Vec2{Dot(r, dir), Dot(r, perp)};
    };
    // A band across the stick, centred at u. The corner radius is capped at halfU because a corner
    // can't be rounder than half the band's width: the 0.7-pixel band gets 0.7, not 1.5.
    auto band = [&](Vec2 q, float u, float halfU, float halfV) {
        return SdRoundBox(local(q), {u, 0.f}, {halfU, halfV}, std::min(halfU, 1.5f));
    };
    float inner = 2.5f;  // the body runs between the flared end caps
    // The same capsule as the body but 1.4 pixels fatter and painted first, so just its rim is
    // left as an outline.
    FillSolid(
        img, [&](Vec2 q) { return SdSegment(q, a + dir * inner, b - dir * inner) - (w / 2.f + 1.4f); }, dark,
        bounds);
    FillSolid(
        img, [&](Vec2 q) { return SdSegment(q, a + dir * inner, b - dir * inner) - w / 2.f; }, col, bounds);
    FillSolid(
        img,
        [&](Vec2 q) {
            // The highlight lies at negative v. For a stick drawn downwards that is its right
            // side, for the bird's perch, drawn left to right, its top; swapping a and b would
            // move it to the other side.
            Vec2 l = local(q);
            return SdSegment(l, {inner + 2.f, -w * 0.2f}, {len - inner - 2.f, -w * 0.2f}) - w * 0.1f;
        },
        light, bounds);
    // Each cap is a dark band with a smaller coloured one on it, leaving an outline of 1.3 pixels
    // both along and across the stick.
    for (float u : {inner, len - inner}) {
        FillSolid(
            img, [&](Vec2 q) { return band(q, u, 3.2f, w / 2.f + 2.2f); }, dark, bounds);
        FillSolid(
            img, [&](Vec2 q) { return band(q, u, 1.9f, w / 2.f + 0.9f); }, col, bounds);
    }
    FillSolid(
        img, [&](Vec2 q) { return band(q, len / 2.f, 1.6f, w / 2.f + 1.6f); }, dark, bounds);
    // A thin glint right behind the joint: it spans 1.9 to 3.3 past the middle, while the dark
    // band ends at 1.6.
    FillSolid(
        img, [&](Vec2 q) { return band(q, len / 2.f + 2.6f, 0.7f, w / 2.f - 1.f); }, light, bounds);
}

void VStick(Image& img, float x, float y0, float y1, float w, Color col) {
    Stick(img, {x, y0}, {x, y1}, w, col);
}

// Used on the sample point, not on the shape, so a shape measured this way appears turned by the
// same angle in the opposite direction.
Vec2 RotateAbout(Vec2 q, Vec2 c, float radians) {
    return c + Rotate(q - c, radians);
}

// Our emblem for the one of bamboo: a small bird perched on a bamboo stalk.
void Bird(Image& img) {
    // The bird is built back to front: tail, perch, legs, body, belly, wing, crest, beak, eye.
    // Moving a part changes what it hides, for example the tops of the legs, which the body
    // covers.
    const Color body = Hex(0x1F8A4C), wing = Hex(0x0E5A35), belly = Hex(0xF2C14E);
    const Color outline = Hex(0x0B3A24), leg = Hex(0xB5651D);
    // Paints the shape grown by 1.6 pixels in the outline colour, then the shape itself. The
    // function passed in must measure in pixels for the outline to come out at that width.
    auto outlined = [&](auto sdf, Color c) {
        FillSolid(
            img, [&](Vec2 q) { return sdf(q) - 1.6f; }, outline);
        FillSolid(img, sdf, c);
    };
    // Tail feathers fan out behind, each with a pale eye near its tip.
    struct Feather {
        Vec2 a, b;
        float w;
        Color c;
    };
    for (const Feather& t : {Feather{{48, 68}, {12, 64}, 9.f, kRed}, Feather{{48, 71}, {12, 86}, 10.f, kBlue},
                             Feather{{50, 74}, {24, 104}, 9.f, Hex(0x2FA86A)}}) {
        // Narrow at the body, broad at the tip.
        auto feather = [&](Vec2 q) {
            Vec2 ab = t.b - t.a;
            // The nearest position along the feather, 0 at the body and 1 at the tip. The
            // half-width grows with it from 0.25 to 0.65 of w, so a feather with w = 9 goes from
            // 2.3 to 5.9 pixels; the clamp rounds both ends.
            float h = Clamp01(Dot(q - t.a, ab) / Dot(ab, ab));
            return Length(q - (t.a + ab * h)) - t.w * (0.25f + 0.4f * h);
        };
        outlined(feather, t.c);
        Vec2 eye = t.b + Normalize(t.a - t.b) * 4.f;
        FillSolid(
            img, [&](Vec2 q) { return SdCircle(q, eye, 3.2f); }, kIvory);
        FillSolid(
            img, [&](Vec2 q) { return SdCircle(q, eye, 1.5f); }, Scale(t.c, 0.6f));
    }
    // The perch is centred on y = 106 and 8 thick, so its top is at 102, where the feet are drawn.
    // It comes before the legs so that the toes lie over it.
    Stick(img, {40, 106}, {112, 106}, 8.f, kGreen);
    for (float x : {60.f, 74.f}) {
        FillSolid(
            img,
            [x](Vec2 q) {
                return SdSegment(q, {x, 80}, {x - 1.f, 101}) - 1.7f;
            },
            leg);
        FillSolid(
            img,
            [x](Vec2 q) {
                return SdSegment(q, {x - 6.f, 102}, {x + 4.f, 102}) - 1.7f;
            },
            leg);
    }
    // Torso, neck and head are joined into one distance, so outlined() draws a single contour
    // round the bird with no seams between the parts.
    auto trunk = [](Vec2 q) {
        float torso = SdEllipse(RotateAbout(q, {64, 66}, 0.4f), {64, 66}, {26, 18});
        return std::min(torso, std::min(SdSegment(q, {74, 58}, {85, 42}) - 8.f, SdCircle(q, {86, 37}, 13.f)));
    };
    outlined(trunk, body);
    FillSolid(
        img,
        [&](Vec2 q) {
            // Taking the maximum with the trunk's distance plus 3 clips the belly to at least 3
            // pixels inside the body, so a rim of body green stays around it.
            return std::max(std::min(SdEllipse(RotateAbout(q, {74, 70}, 0.5f), {74, 70}, {15, 10}),
                                     SdEllipse(q, {84, 54}, {6, 9})),
                            trunk(q) + 3.f);
        },
        belly);
    outlined([](Vec2 q) { return SdEllipse(RotateAbout(q, {54, 62}, 0.45f), {54, 62}, {19, 10}); }, wing);
    for (int i = 0; i < 3; ++i) {
        Vec2 a{42.f + float(i) * 7.f, 62.f + float(i) * 1.f};
        FillSolid(
            img,
            [&](Vec2 q) {
                return SdSegment(q, a, a + Vec2{9.f, -5.f}) - 0.9f;
            },
            Mix(body, kWhite, 0.35f));
    }
    outlined([](Vec2 q) { return SdPolygon(q, {{77, 28}, {82, 14}, {87, 25}, {95, 19}, {94, 31}}); }, kRed);
    outlined([](Vec2 q) { return SdPolygon(q, {{97, 35}, {111, 41}, {97, 45}}); }, Hex(0xF08A1C));
    FillSolid(
        img,
        [](Vec2 q) {
            return SdCircle(q, {89, 35}, 4.6f);
        },
        kWhite);
    FillSolid(
        img,
        [](Vec2 q) {
            // The pupil sits one pixel nearer the beak than the white of the eye, so the bird
            // looks ahead.
            return SdCircle(q, {90, 35}, 2.6f);
        },
        kInk);
}

// Sticks get thinner as their number grows: 17 pixels for two, 16 for three and four, 12 for five
// and six, 11 from seven up. A number outside 1 to 9 leaves the bare body.
void DrawBamboo(Image& img, int n) {
    DrawTileBody(img);
    const Color g = kGreen, r = kRed, b = kBlue;
    constexpr float kW = 13.f;
    switch (n) {
        case 1:
            Bird(img);
            break;
        case 2:
            VStick(img, 64, 16, 60, kW + 4, g);
            VStick(img, 64, 68, 112, kW + 4, b);
            break;
        case 3:
            VStick(img, 64, 16, 60, kW + 3, b);
            VStick(img, 42, 68, 112, kW + 3, g);
            VStick(img, 86, 68, 112, kW + 3, g);
            break;
        case 4:
            for (float x : {40.f, 88.f}) {
                // Colours cross over: blue at the top left and bottom right, green in the other
                // two corners.
                VStick(img, x, 16, 60, kW + 3, x < 64 ? b : g);
                VStick(img, x, 68, 112, kW + 3, x < 64 ? g : b);
            }
            break;
        case 5:
            for (float x : {34.f, 94.f}) {
                VStick(img, x, 16, 60, kW - 1, g);
                VStick(img, x, 68, 112, kW - 1, b);
            }
            VStick(img, 64, 40, 88, kW - 1, r);
            break;
        case 6:
            for (float x : {34.f, 64.f, 94.f}) {
                VStick(img, x, 16, 60, kW - 1, g);
                VStick(img, x, 68, 112, kW - 1, b);
            }
            break;
        case 7:
            VStick(img, 64, 14, 44, kW - 2, r);
            for (float x : {34.f, 64.f, 94.f}) {
                VStick(img, x, 50, 80, kW - 2, g);
                VStick(img, x, 84, 114, kW - 2, g);
            }
            break;
        case 8:
            VStick(img, 28, 16, 60, kW - 2, g);
            VStick(img, 100, 16, 60, kW - 2, g);
            // The slanted sticks mirror each other about x = 64 (47 + 81 = 128), and the lower
            // four sticks mirror the upper ones about y = 64 (59 + 69 = 128). Change one end and
            // its three partners have to follow.
            Stick(img, {47, 59}, {58, 18}, kW - 2, b);
            Stick(img, {81, 59}, {70, 18}, kW - 2, b);
            VStick(img, 28, 68, 112, kW - 2, g);
            VStick(img, 100, 68, 112, kW - 2, g);
            Stick(img, {47, 69}, {58, 110}, kW - 2, b);
            Stick(img, {81, 69}, {70, 110}, kW - 2, b);
            break;
        case 9:
            for (float x : {34.f, 64.f, 94.f}) {
                Color c = x == 64.f ? r : (x < 64 ? g : b);
                VStick(img, x, 14, 42, kW - 2, c);
                VStick(img, x, 50, 78, kW - 2, c);
                VStick(img, x, 86, 114, kW - 2, c);
            }
            break;
        default:
            break;
    }
}

void DrawWhiteDragon(Image& img) {
    DrawTileBody(img);
    FillSolid(
        img,
        [](Vec2 q) {
            // The absolute distance minus 4.5 turns the box into a frame 9 pixels wide centred on
            // its edge. The thin frame inside is 2.8 wide, and about 5 pixels of ivory stay
            // between them.
            return std::fabs(SdRoundBox(q, kCentre, {38, 44}, 9)) - 4.5f;
        },
        kBlue);
    FillSolid(
        img,
        [](Vec2 q) {
            return std::fabs(SdRoundBox(q, kCentre, {27, 33}, 4)) - 1.4f;
        },
        kBlue);
}

// Produce, in picture order. Neighbours differ in colour and outline so no two look alike side by side.
struct Produce {
    // Becomes the end of the picture's name. The numbers skip 13, 25, 27 and 39, so a name is not
    // a position in the table.
    const char* name;
    char32_t cp;
};
// The size must match the rows: with fewer rows the remaining entries would have a null name,
// which AddTilePictures appends to a string.
constexpr std::array<Produce, 36> kProduce{{
    {"01", 0x1F34E},  // red apple
    {"02", 0x1F34C},  // banana
    {"03", 0x1F347},  // grapes
    {"04", 0x1F349},  // watermelon
    {"05", 0x1F34B},  // lemon
    {"06", 0x1F352},  // cherries
    {"07", 0x1F34D},  // pineapple
    {"08", 0x1FAD0},  // blueberries
    {"09", 0x1F955},  // carrot
    {"10", 0x1F353},  // strawberry
    {"11", 0x1F95D},  // kiwi
    {"12", 0x1F346},  // eggplant
    {"14", 0x1F34A},  // tangerine
    {"15", 0x1F966},  // broccoli
    {"16", 0x1F351},  // peach
    {"17", 0x1F33D},  // corn
    {"18", 0x1F344},  // mushroom
    {"19", 0x1F34F},  // green apple
    {"20", 0x1F336},  // hot pepper
    {"21", 0x1F965},  // coconut
    {"22", 0x1F350},  // pear
    {"23", 0x1FAD8},  // beans
    {"24", 0x1F345},  // tomato
    {"26", 0x1F9C4},  // garlic
    {"28", 0x1F96D},  // mango
    {"29", 0x1FAD1},  // bell pepper
    {"30", 0x1F330},  // chestnut
    {"31", 0x1F348},  // melon
    {"32", 0x1F9C5},  // onion
    {"33", 0x1F952},  // cucumber
    {"34", 0x1F954},  // potato
    {"35", 0x1FAD2},  // olive
    {"36", 0x1F96C},  // leafy green
    {"37", 0x1F95C},  // peanuts
    {"38", 0x1FADB},  // pea pod
    {"40", 0x1F360},  // roasted sweet potato
}};

void DrawProduce(Image& img, const Fonts& f, char32_t cp) {
    DrawTileBody(img);
    Image glyph = f.emoji.ColorGlyph(cp);
    // Also keeps the division below from meeting a zero size; the picture is then the plain tile.
    if (glyph.w == 0) return;
    constexpr float kBox = 104.f;
    // Scales the longer side to 104 and keeps the proportions: a glyph of 136 by 128 becomes 104
    // by 98.
    float scale = kBox / float(std::max(glyph.w, glyph.h));
    Image g =
        Resize(glyph, int(std::lround(float(glyph.w) * scale)), int(std::lround(float(glyph.h) * scale)));
    int x = (img.w - g.w) / 2, y = (img.h - g.h) / 2;
    Mask shadow = Blur(AlphaMask(g), 2);
    // The shadow is the glyph's own blurred outline, drawn first and shifted by 2 and 3 pixels, so
    // it shows mostly below and to the right of the glyph.
    FillMask(
        img, shadow, x + 2, y + 3, [](Vec2) { return Hex(0x5A4020); }, 0.28f);
    Blit(img, g, x, y);
}

void DrawTileBack(Image& img) {
    DrawBody(img, kJadeLook);
    // A faint lattice and a diamond keep the back from looking like a flat plastic colour.
    Paint(img, [](Vec2 q) {
        float d = PanelSd(q);
        if (d > -3.f) return Color{0, 0, 0, 0};
        // fmod keeps the sign of its first argument, and x - y is negative over half the tile.
        // Adding 256, a multiple of 16, moves it above zero without shifting the pattern: at x - y
        // = -8 the sum 248 gives 8, the middle of a line, where -8 alone would miss it.
        float u = std::fmod(q.x + q.y, 16.f), v = std::fmod(q.x - q.y + 256.f, 16.f);
        float line = std::max(1.f - std::fabs(u - 8.f) / 1.f, 1.f - std::fabs(v - 8.f) / 1.f);
        return WithAlpha(kWhite, Clamp01(line) * 0.08f * Smoothstep(-3.f, -9.f, d));
    });
    // A rounded square turned by 45 degrees. It is used twice: as a 6-pixel outline, and shrunk by
    // 10 pixels as the filled centre.
    auto diamond = [](Vec2 q) {
        Vec2 r = Rotate(q - kCentre, std::numbers::pi_v<float> / 4.f);
        return SdRoundBox(r, {0, 0}, {24, 24}, 4);
    };
    FillSolid(
        img, [&](Vec2 q) { return std::fabs(diamond(q)) - 3.f; }, WithAlpha(Hex(0xBFF5EA), 0.55f));
    FillSolid(
        img, [&](Vec2 q) { return diamond(q) + 10.f; }, WithAlpha(Hex(0xBFF5EA), 0.35f));
}

void DrawShockwave(Image& img) {
    Vec2 c{float(img.w) / 2.f, float(img.h) / 2.f};
    float ring = float(img.w) * 0.38f;
    Paint(img, [&](Vec2 q) {
        float r = Length(q - c);
        // A bell-shaped ridge round the ring radius. In a 256-pixel picture the ring lies at about
        // 97 and the ridge falls to a third within 9 pixels.
        float band = std::exp(-std::pow((r - ring) / (float(img.w) * 0.035f), 2.f));
        float inner = r < ring ? 0.3f * Smoothstep(ring * 0.35f, ring, r) : 0.f;
        // Brings the alpha to zero at half the width, so the glow can't end in a visible square
        // edge.
        float fade = 1.f - Smoothstep(float(img.w) * 0.45f, float(img.w) * 0.5f, r);
        return WithAlpha(Mix(Hex(0xFFF2C8), kWhite, band), Clamp01(band + inner) * fade);
    });
}

void DrawSparkle(Image& img) {
    Vec2 c{float(img.w) / 2.f, float(img.h) / 2.f};
    float s = float(img.w) / 64.f;
    Paint(img, [&](Vec2 q) {
        // Offsets are in units of a 64-pixel picture, so the lengths below hold at other sizes
        // too.
        Vec2 d = (q - c) / s;
        float r = Length(d);
        float core = std::exp(-r * r / 40.f);
        auto ray = [&](Vec2 v, float len) {
            // Both measures assume v has length 1, which is why the diagonals are normalised by
            // the caller. The ray is brightest on its axis and fades out linearly at len.
            float along = std::fabs(Dot(d, v)), across = std::fabs(d.x * v.y - d.y * v.x);
            return std::exp(-across * across / 2.f) * Clamp01(1.f - along / len);
        };
        float rays = ray({1, 0}, 30.f) + ray({0, 1}, 30.f) +
                     0.6f * (ray(Normalize({1, 1}), 16.f) + ray(Normalize({1, -1}), 16.f));
        // The fade ends at 31, just short of the edge at 32, since the long rays reach 30.
        float a = Clamp01(core + rays) * (1.f - Smoothstep(28.f, 31.f, r));
        return WithAlpha(Mix(Hex(0xFFE7A8), kWhite, core), a);
    });
}

void DrawGradient(Image& img) {
    const Color top = Hex(0x145A66), bottom = Hex(0x0A1630);
    for (int y = 0; y < img.h; ++y) {
        for (int x = 0; x < img.w; ++x) {
            float t = (float(y) + 0.5f) / float(img.h);
            Color c = Mix(top, bottom, Smoothstep(0.f, 1.f, t));
            // A deterministic dither keeps the 8-bit gradient free of visible bands.
            uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
            h = (h ^ (h >> 13)) * 0x5bd1e995u;
            // At most half an 8-bit step up or down. It depends on x and y alone, and the same
            // value goes to all three channels, so the brightness varies but not the hue.
            float n = (float((h >> 8) & 0xff) / 255.f - 0.5f) / 255.f;
            float* p = img.At(x, y);
            p[0] = Clamp01(c.r + n);
            p[1] = Clamp01(c.g + n);
            p[2] = Clamp01(c.b + n);
            p[3] = 1.f;
        }
    }
}

}  // namespace

void DrawTileBody(Image& img) {
    DrawBody(img, kIvoryLook);
}

void DrawCirclesFace(Image& img, int count) {
    DrawTileBody(img);
    DrawCircles(img, count);
}

void DrawCubeDark(Image& img) {
    const Color slate = Hex(0x141C28);
    Paint(img, [&](Vec2 q) {
        // The point is scaled to the 128-pixel space PanelSd expects. The edge band gets the
        // denser tint, 0.64 against 0.55 on the face, and the symbol still shows through.
        float d = PanelSd(q * (kS / float(img.w)));
        return WithAlpha(slate, d < 0.f ? 0.55f : 0.64f);
    });
}

// A bright rim with a soft halo, and a light wash of the glow colour over the face inside it, so the
// marked tile reads as lit even where the rim is only a few pixels wide on a phone.
void DrawMaskGlow(Image& img, Color core, Color glow, float wash) {
    float k = float(img.w) / kS;
    Paint(img, [&](Vec2 q) {
        // The distance is measured in face space and scaled back to image pixels, so the rim's
        // one-pixel soft edge stays one pixel at other sizes.
        float d = PanelSd(q / k) * k;
        // Fully bright from the panel's border to 9 face pixels inside it, then fading over one
        // pixel on either side.
        float line = Clamp01(1.f - (std::fabs(d + 4.5f * k) - 4.5f * k) / 1.f);
        float halo = std::exp(-std::pow((d + 4.5f * k) / (10.f * k), 2.f));
        float inside = d < 0.f ? wash : 0.f;
        Color c = Mix(glow, core, line);
        // The strongest of the three wins and they are not added up, so the wash is a floor under
        // the halo and can't overexpose the rim.
        return WithAlpha(c, Clamp01(std::max({line, halo * 0.85f, inside})));
    });
}

void AddTilePictures(std::vector<Picture>& out) {
    // A level shows one style, so each style's faces have a page of their own.
    auto face = [&](std::string name, std::function<void(Image&, const Fonts&)> draw) {
        // Names not starting with Mj go to the fruit page. The name is read here, before the next
        // statement moves it away.
        const char* atlas = name.starts_with("Mj") ? "mahjong" : "fruit";
        out.push_back({std::move(name), atlas, kFaceSize, kFaceSize, std::move(draw), true});
    };
    // The loop number is captured by value because the closure runs long after the loop has ended;
    // a reference would dangle.
    for (int i = 1; i <= 9; ++i)
        face("MjCubeBox_w" + std::to_string(i),
             [i](Image& img, const Fonts& f) { DrawCharacters(img, f, i); });
    for (int i = 1; i <= 9; ++i)
        face("MjCubeBox_c" + std::to_string(i), [i](Image& img, const Fonts&) { DrawCirclesFace(img, i); });
    for (int i = 1; i <= 9; ++i)
        face("MjCubeBox_t" + std::to_string(i), [i](Image& img, const Fonts&) { DrawBamboo(img, i); });
    struct Honour {
        const char* name;
        const char* glyph;
        Color ink;
        float px, bold;
    };
    // Each entry is copied into its closure, since this list is temporary. The text pointers
    // inside stay valid because string literals live as long as the program.
    for (const Honour& h : {Honour{"ee", "東", kInk, 92.f, 4.5f}, Honour{"ss", "南", kInk, 92.f, 4.5f},
                            Honour{"ww", "西", kInk, 92.f, 4.5f}, Honour{"nn", "北", kInk, 92.f, 4.5f},
                            Honour{"cc", "中", kRed, 98.f, 5.f}, Honour{"ff", "發", kGreen, 92.f, 3.5f}}) {
        face(std::string("MjCubeBox_") + h.name,
             [h](Image& img, const Fonts& f) { DrawBigGlyph(img, f, h.glyph, h.ink, h.px, h.bold); });
    }
    face("MjCubeBox_bb", [](Image& img, const Fonts&) { DrawWhiteDragon(img); });
    for (const Produce& p : kProduce) {
        char32_t cp = p.cp;
        face(std::string("FrCubeBox_") + p.name,
             [cp](Image& img, const Fonts& f) { DrawProduce(img, f, cp); });
    }
    // Only the Gallery shows the bare body and back, and the gradient as a picture.
    out.push_back({"TileBody", "gallery_tiles", kFaceSize, kFaceSize,
                   [](Image& img, const Fonts&) { DrawTileBody(img); }, true});
    out.push_back({"TileBack", "gallery_tiles", kFaceSize, kFaceSize,
                   [](Image& img, const Fonts&) { DrawTileBack(img); }, true});
    out.push_back(
        {"CubeDark", "tiles", kFaceSize, kFaceSize, [](Image& img, const Fonts&) { DrawCubeDark(img); }});
    // SmallTile in ui.cpp passes the same colours and wash for the help card's selected tiles, so
    // a change here needs the same change there.
    out.push_back({"MaskSelect", "tiles", kFaceSize, kFaceSize,
                   [](Image& img, const Fonts&) { DrawMaskGlow(img, Hex(0xFFE9A0), Hex(0xFF9A1F), 0.22f); }});
    out.push_back({"MaskHint", "tiles", kFaceSize, kFaceSize,
                   [](Image& img, const Fonts&) { DrawMaskGlow(img, Hex(0xC8FFF6), Hex(0x19D6C0), 0.12f); }});
    out.push_back({"Shockwave", "tiles", 256, 256, [](Image& img, const Fonts&) { DrawShockwave(img); }});
    out.push_back({"Sparkle", "tiles", 64, 64, [](Image& img, const Fonts&) { DrawSparkle(img); }});
    out.push_back(
        {"Gradient", "gallery_tiles", 256, 256, [](Image& img, const Fonts&) { DrawGradient(img); }});
}

}  // namespace artgen
