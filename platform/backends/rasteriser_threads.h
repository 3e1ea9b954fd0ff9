// How many threads a software GL driver may start, set before any driver loads.
#pragma once

namespace cubi {

// The most threads the software rasteriser gets; left alone, Mesa's starts one per core.
constexpr int kMostRasteriserThreads = 8;

// The threads a software rasteriser gets with this many usable cores: never more than the cores.
int RasteriserThreadsFor(int usableCores);

// Sets the software rasteriser's thread count from the cores this process may run on, unless the
// environment already names one. Call before any GL driver loads and before other threads start.
void LimitRasteriserThreads();

}  // namespace cubi
