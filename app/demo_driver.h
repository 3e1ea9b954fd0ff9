// The window demo: plays the level by itself through the pointer, one tap at a watchable pace, as a
// player would (turning the view when no free pair shows).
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
    bool enabled_;
    bool releasePending_ = false;
    float cooldown_ = 1.0f;
    std::optional<TapPlan> plan_;  // second tap still to come
};

}  // namespace cubi
