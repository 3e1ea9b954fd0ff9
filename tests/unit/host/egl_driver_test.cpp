// Keeping the GL driver loaded while another thread loads libraries (as the window library does while
// the driver is preloaded beside it): neither may wait on the other for ever.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>

#ifdef CUBI_HAVE_BACKENDS
#include <dlfcn.h>

#include "platform/backends/headless/egl_driver.h"
#include "platform/backends/headless/offscreen_context.h"
#endif

namespace cubi {
namespace {

#ifdef CUBI_HAVE_BACKENDS
// A library of the window system that nothing in this process has loaded yet, so that each open maps
// it anew (what takes the loader's list lock); empty when all of them are loaded already.
std::string UnloadedLibrary() {
    for (const char* name : {"libXi.so.6", "libXinerama.so.1", "libXcursor.so.1", "libXrandr.so.2"}) {
        if (void* loaded = dlopen(name, RTLD_NOW | RTLD_NOLOAD)) {
            dlclose(loaded);
            continue;
        }
        if (void* h = dlopen(name, RTLD_NOW)) {
            dlclose(h);
            return name;
        }
    }
    return {};
}

TEST(GlDriver, PinningWhileAnotherThreadLoadsLibrariesFinishes) {
    std::string error;
    auto context = OffscreenContext::Create(16, 16, error);  // loads the driver there is to pin
    if (!context) GTEST_SKIP() << "no EGL context: " << error;
    const std::string library = UnloadedLibrary();
    if (library.empty()) GTEST_SKIP() << "no window-system library left to load";

    std::atomic<bool> stop{false};
    auto loader = std::async(std::launch::async, [&] {
        while (!stop)
            if (void* h = dlopen(library.c_str(), RTLD_NOW)) dlclose(h);
    });
    auto pinner = std::async(std::launch::async, [&] {
        for (int i = 0; i < 3000; ++i) PinLoadedGlDrivers();
        stop = true;
    });
    if (pinner.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        // The two threads hold each other's lock: nothing can join them, so the test ends here.
        std::fprintf(stderr, "pinning the GL driver deadlocked against dlopen of %s\n", library.c_str());
        std::_Exit(1);
    }
    loader.wait();
}
#endif

}  // namespace
}  // namespace cubi
