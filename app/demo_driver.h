// The window demo: walks the screens and plays the level by itself through the pointer, one tap at a
// watchable pace, as a player would: a play button in the menu, the preview on the level page, the
// free pairs of the level (turning the view when none shows), and the final dialog's exit button.
#pragma once

#include <optional>

#include "app/tap_planner.h"

namespace cubi {

class DemoDriver {
  public:
    explicit DemoDriver(bool enabled) : enabled_(enabled) {}
    // Called once per frame after the window's own events and before the frame runs; true when it fed
    // the pointer something.
    bool FeedInput(float dt);

  private:
    // The screen point to press on the menu, the level page or the final dialog, if there is one now.
    std::optional<Vector2> ScreenTap() const;
    void Press(Vector2 point);

    bool enabled_;
    bool releasePending_ = false;
    float cooldown_ = 1.0f;
    std::optional<TapPlan> plan_;  // second tap still to come
};

}  // namespace cubi
