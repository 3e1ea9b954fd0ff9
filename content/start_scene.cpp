// The start scene "Start": the title over the sky, the start-up bar that fills while the consent flow
// and the start-up wait run, and the start controller, which outlives the scene.
#include "content/content.h"
#include "content/scene_ui.h"
#include "frontend/start_script.h"
#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/render/render_backend.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"
#include "play/time_bar_script.h"

namespace cubi {
namespace {

using namespace scene_ui;

constexpr Color kSkyTop{0.20f, 0.36f, 0.42f, 1};
constexpr Color kSkyBottom{0.05f, 0.09f, 0.16f, 1};
constexpr Color kBarBack{0.02f, 0.05f, 0.10f, 0.75f};
constexpr Color kBarFill{1.0f, 0.84f, 0.30f, 1};
constexpr Color kCaption{0.80f, 0.88f, 0.92f, 1};
constexpr Vector2 kBarSize{560, 18};
constexpr Vector2 kTitleSize{800, 200}, kTitleUpright{680, 170};

// The time bar shows its fill as its x scale; a canvas image draws its fill amount, so this passes one
// on to the other after the bar has updated.
class BarFillFromScale : public Behaviour {
  public:
    void LateUpdate() override {
        if (Image* img = gameObject().Get<Image>()) img->fillAmount = gameObject().localScale().x;
    }
};

// Keeps the shorter side of the screen 720 units, as the menu does, and the title within the width of
// an upright phone; again whenever the window changes shape.
class StartLayout : public Behaviour {
  public:
    void Start() override { Arrange(); }
    void Update() override {
        if (Screen::width != width_ || Screen::height != height_) Arrange();
    }

  private:
    void Arrange() {
        width_ = Screen::width, height_ = Screen::height;
        Canvas* canvas = gameObject().Get<Canvas>();
        Object* title = gameObject().FindChild("Title");
        if (!canvas || !title || width_ <= 0 || height_ <= 0) return;
        canvas->ScaleByShorterSide(720, width_, height_);
        if (RectTransform* rt = title->Get<RectTransform>())
            rt->sizeDelta = height_ > width_ ? kTitleUpright : kTitleSize;
    }
    int width_ = -1, height_ = -1;
};

void BuildCanvas(World& w) {
    Object* canvas = AddCanvas(w, "StartCanvas");
    canvas->Add<StartLayout>();
    AddImage(w, "Title", canvas, StartScript::LangZhFlag ? "Menu/title_zh" : "Title", {0.5f, 0.5f},
             kTitleSize, {0, 90});

    Object* back = AddRect(w, "TimeBarBack", canvas, {0.5f, 0.5f}, kBarSize + Vector2{8, 8}, {0, -120});
    back->Add<Image>()->color = kBarBack;
    Object* bar = AddRect(w, "TimeBar", back, {0.5f, 0.5f}, kBarSize);
    Image* fill = bar->Add<Image>();
    fill->color = kBarFill;
    fill->fillAmount = 0;
    bar->SetLocalScale({0, 1, 1});
    bar->Add<TimeBarScript>();
    bar->Add<BarFillFromScale>();
    AddLabel(w, "Caption", canvas, {0.5f, 0.5f}, {600, 40}, {0, -160}, 24, kCaption, "Loading");
}

}  // namespace

void RegisterStartScene() {
    World::Current().RegisterScene("Start", [](World& w) {
        // A loading bar needs no more than this to look smooth.
        w.SetRedrawRate(30);
        Object* cam = w.Create("Main Camera");
        cam->tag = "MainCamera";
        Camera& c = cam->AddCamera();
        c.orthographic = true;
        c.clearFlags = Camera::Clear::Gradient;
        c.backgroundColor = kSkyTop;
        c.backgroundColor2 = kSkyBottom;
        // Made before the canvas so the title already knows the device language.
        w.Create("StartScript")->Add<StartScript>();
        BuildCanvas(w);
        // The menu follows the loading bar: its buttons' page and the mahjong faces of its showcase
        // (whatever the chosen style) decode while the bar fills.
        PrepareArt({"BtnPlay_normal", StyleFacesPicture(0)});
    });
}

}  // namespace cubi
