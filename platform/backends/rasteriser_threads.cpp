// The software rasteriser's thread count. Past eight, more threads no longer shorten our frames (a
// 240-tile level turned by the mouse, its blocked tiles shaded, takes 11-13 ms a frame at 1280x720
// with eight threads or fifteen, 14-16 ms with six), yet each one costs CPU the whole run: waking
// every thread for each frame, however small its change, and faulting in its memory at start-up,
// where threads contend for the process's page tables. Fifteen threads spent 0.25-0.3 s more of the
// first six seconds to the menu than eight did.
#include "platform/backends/rasteriser_threads.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#ifdef __linux__
#include <sched.h>
#endif
#include <thread>

namespace cubi {

int RasteriserThreadsFor(int usableCores) {
    return std::clamp(usableCores, 1, kMostRasteriserThreads);
}

namespace {

// The cores the scheduler lets this process use (a CI job pinned to two gets two), else all of them.
int UsableCores() {
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
#endif
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace

void LimitRasteriserThreads() {
    // A count the player set stays.
    setenv("LP_NUM_THREADS", std::to_string(RasteriserThreadsFor(UsableCores())).c_str(), 0);
}

}  // namespace cubi
