// Telling touch-made mouse events from a real mouse's.
#include "platform/input/touch_click_filter.h"

namespace cubi {

void TouchClickFilter::TouchBegan(double nowMs) {
    ++down_;
    lastTouchMs_ = nowMs;
}

void TouchClickFilter::TouchEnded(double nowMs) {
    // More ends than begins happen when a touch began before the page listened; never go below zero.
    if (down_ > 0) --down_;
    lastTouchMs_ = nowMs;
}

bool TouchClickFilter::DropMouseEvent(double nowMs) const {
    return down_ > 0 || nowMs - lastTouchMs_ < kEchoMs;
}

}  // namespace cubi
