#include "frontend/menu_layout.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/ui/canvas.h"

namespace cubi {
namespace {

constexpr float kBannerMargin = 6.0f;  // canvas units between the banner and the lowest control

void Put(Object* parent, const char* name, Vector2 anchor, Vector2 size, Vector2 offset,
         Vector2 pivot = {0.5f, 0.5f}) {
    if (Object* o = parent->FindChild(name))
        if (RectTransform* rt = RectOf(o)) rt->Place(anchor, size, offset, pivot);
}

// The side columns: a caption over two big buttons, each captioned. x is the column's centre from the
// side the anchor names, y the caption's height over the screen's middle.
void PutColumns(Object* m, float x, float y, bool plates) {
    for (auto [name, anchor, at] :
         {std::tuple{"ModesBack", Vector2{0, 0.5f}, x}, std::tuple{"StylesBack", Vector2{1, 0.5f}, -x}})
        if (Object* plate = m->FindChild(name)) {
            plate->SetActive(plates);
            Put(m, name, anchor, {184, 330}, {at, y - 128});
        }
    Put(m, "ModesCaption", {0, 0.5f}, {180, 30}, {x, y});
    Put(m, "PbChallenge", {0, 0.5f}, {100, 100}, {x, y - 80});
    Put(m, "ChallengeCaption", {0, 0.5f}, {180, 26}, {x, y - 144});
    Put(m, "PbRandom", {0, 0.5f}, {100, 100}, {x, y - 212});
    Put(m, "RandomCaption", {0, 0.5f}, {180, 26}, {x, y - 276});

    Put(m, "StyleCaption", {1, 0.5f}, {160, 30}, {-x, y});
    Put(m, "PbStyleMahjong", {1, 0.5f}, {100, 100}, {-x, y - 80});
    Put(m, "pb_mahjong", {1, 0.5f}, {132, 132}, {-x, y - 80});
    Put(m, "PbStyleFruit", {1, 0.5f}, {100, 100}, {-x, y - 206});
    Put(m, "pb_fruit", {1, 0.5f}, {132, 132}, {-x, y - 206});
}

}  // namespace

float MenuBannerPixels(int height) {
    return 50.0f * std::max(1.0f, static_cast<float>(height) / 720.0f);
}

void ArrangeMenu(Object* canvasObject, int width, int height) {
    if (!canvasObject || width <= 0 || height <= 0) return;
    Canvas* canvas = canvasObject->Get<Canvas>();
    Object* m = canvasObject->FindChild("MenuObjects");
    if (!canvas || !m) return;
    const bool portrait = height > width;
    // The shorter side is always 720 units, so a button is as big upright as sideways.
    const float scale = canvas->ScaleByShorterSide(720, width, height);
    const float bottom = MenuBannerPixels(height) / scale + kBannerMargin;

    Put(m, "PlayPanel", {0.5f, 0}, {660, 244}, {0, bottom}, {0.5f, 0});
    Put(m, "MuteButton", {1, 1}, {84, 84}, {-16, -16}, {1, 1});
    Put(m, "SettingsButton", {1, 1}, {84, 84}, {-112, -16}, {1, 1});
    if (Object* help = m->FindChild("HelpImage"))
        Put(help, "Card", {0.5f, 0.5f}, portrait ? Vector2{700, 350} : Vector2{1024, 512}, {0, 0});

    if (portrait) {
        // Sound sits in the top right corner, so the title goes under it and help and privacy take the
        // top left corner; the columns stand over the play panel.
        Put(m, "Title", {0.5f, 1}, {560, 140}, {0, -112}, {0.5f, 1});
        Put(m, "PbContinue", {0.5f, 1}, {380, 76}, {0, -264}, {0.5f, 1});
        Put(m, "PbHelp", {0, 1}, {84, 84}, {16, -16}, {0, 1});
        Put(m, "PbPrivacy", {0, 1}, {84, 84}, {208, -16}, {0, 1});
        Put(m, "PbStats", {0, 1}, {84, 84}, {112, -16}, {0, 1});
        const float unitsHigh = static_cast<float>(height) / scale;
        // Caption height over the middle: halfway between the title and the panel, for the columns' 300.
        const float titleBottom = unitsHigh - 264 - 76;  // under the continue bar, shown or not
        const float panelTop = bottom + 244;
        const float centre = (titleBottom + panelTop) * 0.5f;
        PutColumns(m, 96, centre + 150 - unitsHigh * 0.5f, true);
    } else {
        Put(m, "Title", {0.5f, 1}, {560, 140}, {0, -14}, {0.5f, 1});
        Put(m, "PbContinue", {0.5f, 1}, {380, 76}, {0, -160}, {0.5f, 1});
        Put(m, "PbHelp", {0, 0}, {84, 84}, {20, bottom + 8}, {0, 0});
        Put(m, "PbPrivacy", {0, 0}, {84, 84}, {20, bottom + 104}, {0, 0});
        Put(m, "PbStats", {0, 1}, {84, 84}, {16, -16}, {0, 1});
        PutColumns(m, 96, 190, false);
    }
}

void MenuLayout::Start() {
    width_ = Screen::width;
    height_ = Screen::height;
    ArrangeMenu(&gameObject(), width_, height_);
}

void MenuLayout::Update() {
    if (Screen::width == width_ && Screen::height == height_) return;
    width_ = Screen::width;
    height_ = Screen::height;
    ArrangeMenu(&gameObject(), width_, height_);
}

}  // namespace cubi
