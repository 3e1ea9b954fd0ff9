// Frame clock state.
#include "platform/services/time.h"

#include <chrono>

namespace cubi {

float Time::deltaTime = 0;
float Time::unscaledDeltaTime = 0;
float Time::time = 0;
float Time::unscaledTime = 0;
float Time::timeScale = 1;
long long Time::frameCount = 0;

// Taken from the steady clock, so differences against it cannot go backwards. Reset leaves it
// alone.
static const auto kStartup = std::chrono::steady_clock::now();

double Time::RealtimeSinceStartup() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kStartup).count();
}

// With timeScale 0.5 a dt of 0.02 adds 0.01 to time but 0.02 to unscaledTime.
void Time::Advance(float dt) {
    unscaledDeltaTime = dt;
    deltaTime = dt * timeScale;
    time += deltaTime;
    unscaledTime += dt;
    ++frameCount;
}

void Time::Reset() {
    deltaTime = unscaledDeltaTime = time = unscaledTime = 0;
    timeScale = 1;
    frameCount = 0;
}

}  // namespace cubi
