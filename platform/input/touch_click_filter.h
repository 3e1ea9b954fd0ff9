// Browsers turn every touch into mouse events as well, late and often at a stale position. A backend
// that reads touches directly asks this filter about each mouse event and drops the ones a touch made,
// or every tap would count twice. A real mouse (a desktop browser) keeps working: only mouse events
// while a finger is down, or shortly after the last one lifted, are taken for touch-made.
#pragma once

namespace cubi {

class TouchClickFilter {
  public:
    // How long after the last finger lifts mouse events still count as its echo, in milliseconds.
    static constexpr double kEchoMs = 800;

    void TouchBegan(double nowMs);
    // Ended or cancelled.
    void TouchEnded(double nowMs);
    bool DropMouseEvent(double nowMs) const;
    int touchesDown() const { return down_; }

  private:
    int down_ = 0;
    double lastTouchMs_ = -1e300;
};

}  // namespace cubi
