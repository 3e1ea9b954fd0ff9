/*
 * Outlines a screen rectangle with eight plain image bars on a separate canvas that works in raw
 * pixels. Create builds the bars once and leaves the canvas inactive; until then Show and Hide
 * have nothing to act on and do nothing. Show moves and resizes the existing bars, then activates
 * the canvas, so it can be called every frame as the rectangle moves. Whether the frame counts as
 * shown is read from the canvas's own active flag, with no second copy to keep in step.
 */
#include "platform/ui/focus_frame.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace cubi {

void FocusFrame::Create(World& world, const std::string& name) {
    Object* canvas = world.Create(name);
    canvas->Add<RectTransform>();
    Canvas* c = canvas->Add<Canvas>();
    c->scaleWithScreen = false;  // bars are placed in pixels
    c->sortingOrder = 1000;
    canvas_ = canvas;
    for (int i = 0; i < 8; ++i) {
        Object* bar = world.Create(i < 4 ? "Bar" : "Shade", canvas);
        // With anchor and pivot at the bottom-left and a scale of 1, anchoredPosition and
        // sizeDelta are the bar's pixel rectangle, which Show relies on.
        bar->Add<RectTransform>()->Place({0, 0}, {0, 0}, {0, 0}, {0, 0});
        Image* img = bar->Add<Image>();
        // Hit tests must pass through the bars to the controls beneath.
        img->raycastTarget = false;
        img->color = i < 4 ? kColor : Color{0.05f, 0.06f, 0.10f, 0.85f};
        bars_[i] = bar;
    }
    canvas->SetActive(false);
}

void FocusFrame::Show(Rect r, Color color) {
    Object* canvas = canvas_.get();
    if (!canvas) return;
    // A 1080 line screen gives 6 pixels; below 720 lines it stays at 4.
    const float t = kThickness * std::max(1.0f, static_cast<float>(Screen::height) / 720.0f);
    const float shade = t * 0.5f;
    // For r.x = 100 and t = 4, x0 is 95, so the left bar covers 95 to 99 and leaves the gap.
    const float x0 = r.x - kGap - t, y0 = r.y - kGap - t;
    const float w = r.width + 2 * (kGap + t), h = r.height + 2 * (kGap + t);
    // Bright bars: bottom, top, left, right; the dark ones hug their outer edges.
    const Rect bright[4] = {{x0, y0, w, t}, {x0, y0 + h - t, w, t}, {x0, y0, t, h}, {x0 + w - t, y0, t, h}};
    // The horizontal shades run past both ends to fill the corners, so the vertical ones need only
    // height h and the translucent bars never overlap.
    const Rect dark[4] = {{x0 - shade, y0 - shade, w + 2 * shade, shade},
                          {x0 - shade, y0 + h, w + 2 * shade, shade},
                          {x0 - shade, y0, shade, h},
                          {x0 + w, y0, shade, h}};
    for (int i = 0; i < 8; ++i) {
        Object* bar = bars_[i].get();
        if (!bar) continue;
        const Rect& b = i < 4 ? bright[i] : dark[i - 4];
        RectTransform* rt = bar->Get<RectTransform>();
        rt->anchoredPosition = {b.x, b.y};
        rt->sizeDelta = {b.width, b.height};
        if (i < 4)
            if (Image* img = bar->Get<Image>()) img->color = color;
    }
    if (!canvas->activeSelf()) canvas->SetActive(true);
}

void FocusFrame::Hide() {
    if (Object* canvas = canvas_.get(); canvas && canvas->activeSelf()) canvas->SetActive(false);
}

bool FocusFrame::shown() const {
    Object* canvas = canvas_.get();
    return canvas && canvas->activeSelf();
}

}  // namespace cubi
