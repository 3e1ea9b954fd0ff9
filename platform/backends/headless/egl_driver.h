// Loading Mesa's GL driver ahead of the window, and keeping it loaded.
#pragma once

#include <thread>

namespace cubi {

// Mesa loads its GL driver (a "*_dri.so", for software GL with the LLVM library behind it) at
// eglInitialize and unloads it at eglTerminate. This keeps every such driver now loaded mapped until
// the process ends.
void PinLoadedGlDrivers();

// Loads the GL driver on a thread of its own (through a surfaceless EGL display, opened and closed
// again) while the caller does other start-up work; the window's context then finds the driver
// already in memory. Join the thread before making a context. Does nothing useful, and no harm, where
// the EGL has no surfaceless display.
std::thread PreloadGlDriver();

}  // namespace cubi
