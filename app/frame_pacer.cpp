// Frame slots and the idle switch of the window loop.
#include "app/frame_pacer.h"

#include <algorithm>

namespace cubi {

FramePacer::FramePacer(int fps) : fps_(std::clamp(fps, kMinFps, kMaxFps)) {}

double FramePacer::period() const {
    double hz = fps_;
    if (displayHz_ > 0) hz = std::min(hz, displayHz_);
    if (sceneHz_ > 0 && sceneCapped_) hz = std::min(hz, sceneHz_);
    return 1.0 / hz;
}

double FramePacer::SleepBeforeFrame(double now) {
    const bool wasCapped = sceneCapped_;
    sceneCapped_ = now - lastInput_ >= kInputFullRate;
    // Input makes the next frame due now rather than at the end of a slow scene's long slot.
    if (wasCapped && !sceneCapped_) next_ = std::min(next_, now);
    const double p = period();
    if (next_ < 0) {
        next_ = now;
        lastActivity_ = now;
    }
    // A slot is missed only by more than a whole period: then the grid restarts from now.
    if (now > next_ + p) next_ = now;
    const double start = std::max(now, next_);
    next_ += p;
    return start - now;
}

void FramePacer::FrameDone(double now, bool drew, bool input) {
    if (drew || input) lastActivity_ = now;
    if (input) lastInput_ = now;
}

double FramePacer::idleWait() const {
    // A scene that asked for fewer frames than the idle tick keeps its own pace.
    return std::max(kIdleTick, period());
}

}  // namespace cubi
