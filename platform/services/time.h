// Frame time and clocks. The frame loop advances it; game code reads deltaTime (scaled) and the clock.
#pragma once

namespace cubi {

class Time {
  public:
    static float deltaTime;          // scaled frame time of the current frame, seconds
    static float unscaledDeltaTime;  // frame time before scaling
    static float time;               // scaled seconds since start
    static float unscaledTime;
    static float timeScale;
    static long long frameCount;
    // Seconds of the host clock since start-up (for the window backend and profiling).
    static double RealtimeSinceStartup();
    // Advances all clocks by one frame of dt unscaled seconds.
    static void Advance(float dt);
    static void Reset();
};

}  // namespace cubi
