// Layout by screen width (a 1080-pixel design scaled by W / 1080) and the per-pass label refresh.
#include "play/ui_script.h"

#include <fmt/format.h>

#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/services/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace cubi::play {

UI_Script::UI_Script() {
    // Registered under this exact string, so whoever sends the message must use the same spelling.
    OnMessage("BottonProc1", [this] { BottonProc1(); });
}

namespace {

// A null object is skipped, so an element missing from the canvas does not stop the rest of the
// layout.
void Place(Object* o, Vector3 scale, Vector2 position) {
    if (!o) return;
    o->SetLocalScale(scale);
    if (RectTransform* rt = RectOf(o)) rt->SetPosition(position);
}

void SetSize(Object* o, Vector2 size) {
    if (RectTransform* rt = RectOf(o)) rt->sizeDelta = size;
}

void SetText(const ObjectRef& ref, const std::string& text) {
    if (Object* o = ref.get())
        if (Label* l = o->Get<Label>()) l->text = text;
}

}  // namespace

// All offsets are design pixels times r, with y measured up from the bottom, so distances from the
// top are subtracted from fh. At a width of 540, r is 0.5 and the title's centre lies 36.25 below
// the top edge.
void UI_Script::Start() {
    const int w = Screen::width;
    const int h = Screen::height;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float r = ScaleRateX = fw / 1080.0f;

    // These strings are class-level and outlive the scene; without the clearing, OnGUI would show
    // texts left from an earlier visit.
    UiTextLevelStr.clear();
    UiTextTilesStr.clear();
    UiTextTimeStr.clear();
    UiTextBestStr.clear();

    UiTitleImageObject = Find("/Canvas/TitleImage");
    UiProgressBarBackObject = Find("/Canvas/ProgressBarBack");
    UiProgressBarObject = Find("/Canvas/ProgressBar");
    UiTextLevelObject = Find("/Canvas/TextLevel");
    UiTextTilesObject = Find("/Canvas/TextTiles");
    UiTextTimeObject = Find("/Canvas/TextTime");
    UiTextBestObject = Find("/Canvas/TextBest");

    Place(UiTitleImageObject.get(), {r, r, 1}, {static_cast<float>(w / 2), fh + (-145.0f * r) * 0.5f});

    Log::Info(fmt::format("Screen = {} {} {} {}", w, h, r, 135.0f * r));
    Place(UiProgressBarBackObject.get(), {1, r, 2}, {35.0f * r, fh - 135.0f * r});
    SetSize(UiProgressBarBackObject.get(), {900.0f * r, 22.0f * r});

    // The offsets add up to -135 * r, the same point as the bar's back, so the two stay aligned
    // only if both are changed together.
    Place(UiProgressBarObject.get(), {1, r, 2}, {35.0f * r, -145.0f * r + 10.0f * r + fh});
    SetSize(UiProgressBarObject.get(), {900.0f * r, 20.0f * r});

    const ObjectRef labels[4] = {UiTextLevelObject, UiTextTilesObject, UiTextTimeObject, UiTextBestObject};
    for (int k = 0; k < 4; ++k) {
        Object* o = labels[k].get();
        if (!o) continue;
        // Label k takes entries 2k and 2k + 1: k = 1 gives (540, 60), which at r = 0.5 becomes x
        // 270 and 30 below the top.
        if (RectTransform* rt = RectOf(o))
            rt->SetPosition({TextLocXY[2 * k] * r, fh - TextLocXY[2 * k + 1] * r});
        if (Label* l = o->Get<Label>()) l->fontSize = static_cast<int>(44.0f * r);
    }
}

void UI_Script::OnGUI() {
    // Without the level label nothing is refreshed, neither the other labels nor the bar.
    if (!UiTextLevelObject) return;
    SetText(UiTextLevelObject, UiTextLevelStr);
    SetText(UiTextTilesObject, UiTextTilesStr);
    SetText(UiTextTimeObject, UiTextTimeStr);
    SetText(UiTextBestObject, UiTextBestStr);
    if (Object* bar = UiProgressBarObject.get()) bar->SetLocalScale({ProgressBarVal, 1, 1});
}

void UI_Script::BottonProc1() {
    Log::Info("B1 OK");
}

}  // namespace cubi::play
