// When the window loop runs its next frame. Frames start on a fixed grid at the --fps rate (never
// faster than the display refreshes or than the scene asks), so a swap that does not wait for the
// display (no vsync, as on virtual X servers) cannot spin the loop; where the swap does wait, the
// grid and the display tick alike and the loop keeps the display's pace. Once nothing has changed on
// screen and no input came for a while, the loop goes idle: it waits for window events with a short
// timeout instead, which still runs the game's timers (a ticking clock) but costs almost nothing.
// Pure arithmetic on the times it is given, so it can be tested without a clock or a window.
#pragma once

namespace cubi {

class FramePacer {
  public:
    static constexpr int kMinFps = 1, kMaxFps = 1000;
    // Quiet time before going idle, and the idle wait (shorter than the window's 0.1 s cap on a
    // frame's time step, so idle frames lose no game time).
    static constexpr double kIdleAfter = 0.5, kIdleTick = 1.0 / 15.0;
    // After input the scene's lower rate gives way for this long, so a press answers at once.
    static constexpr double kInputFullRate = 1.0;

    explicit FramePacer(int fps);

    // Caps below --fps: the display's refresh rate and the scene's hint, in Hz; 0 means no cap.
    void SetDisplayRate(double hz) { displayHz_ = hz; }
    void SetSceneRate(double hz) { sceneHz_ = hz; }
    double period() const;  // seconds between frame starts

    // Seconds to sleep before the frame that starts now (0 when its slot has come), and books that
    // slot. A loop that fell more than a frame behind starts a fresh grid rather than rushing to
    // catch up.
    double SleepBeforeFrame(double now);
    // After a frame: whether it drew a new picture, whether input or a window event came with it.
    void FrameDone(double now, bool drew, bool input);
    // Nothing changed for kIdleAfter: wait on events for idleWait() instead of sleeping to a slot.
    bool idle(double now) const { return next_ >= 0 && now - lastActivity_ >= kIdleAfter; }
    double idleWait() const;

  private:
    int fps_;
    double displayHz_ = 0, sceneHz_ = 0;
    double next_ = -1;  // the next frame's slot; negative before the first frame
    double lastActivity_ = 0;
    double lastInput_ = -1e9;
    bool sceneCapped_ = true;  // false while input is recent
};

}  // namespace cubi
