// Pictures of the level page: the plain ivory tile the previews are built from, and the three plates the
// page's buttons sit on (previous pages, next pages, back to the menu).
#include "tools/artgen/pictures.h"

namespace artgen {
namespace {

// A soft glass plate: the paging buttons stand on the two wide ones, the menu button on the round one.
void DrawPlate(Image& img, Color tint) {
    Vec2 c{float(img.w) / 2.f, float(img.h) / 2.f};
    Vec2 half{c.x - 6.f, c.y - 6.f};
    float radius = half.y;
    Paint(img, [&](Vec2 q) {
        float d = SdRoundBox(q, c + Vec2{0, 3}, half, radius);
        return WithAlpha(Hex(0x000000), 0.3f * (1.f - Smoothstep(-4.f, 6.f, d)));
    });
    Fill(
        img, [&](Vec2 q) { return SdRoundBox(q, c, half, radius); },
        [&](Vec2 q) {
            float t = Clamp01((q.y - (c.y - half.y)) / (2.f * half.y));
            return WithAlpha(Mix(Mix(tint, Hex(0xFFFFFF), 0.25f), Scale(tint, 0.6f), t), 0.55f);
        });
    FillSolid(
        img,
        [&](Vec2 q) {
            return std::fabs(SdRoundBox(q, c, half - Vec2{2, 2}, radius - 2.f)) - 1.2f;
        },
        WithAlpha(Hex(0xFFFFFF), 0.35f));
}

}  // namespace

void AddLevelPictures(std::vector<Picture>& out) {
    out.push_back({"Level/Cube_Box", "tiles", kFaceSize, kFaceSize,
                   [](Image& img, const Fonts&) { DrawTileBody(img); }, false});
    out.push_back({"Level/pblv_left", "menu", 512, 192,
                   [](Image& img, const Fonts&) { DrawPlate(img, Hex(0x2B8C80)); }, false});
    out.push_back({"Level/pblv_right", "menu", 512, 192,
                   [](Image& img, const Fonts&) { DrawPlate(img, Hex(0x2B8C80)); }, false});
    out.push_back({"Level/pblv_menu", "menu", 192, 192,
                   [](Image& img, const Fonts&) { DrawPlate(img, Hex(0x3A6F9E)); }, false});
}

}  // namespace artgen
