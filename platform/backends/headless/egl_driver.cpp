// Loading Mesa's GL driver ahead of the window, and keeping it loaded.
#include "platform/backends/headless/egl_driver.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/render/gles3/compiler_code.h"

namespace cubi {

void PinLoadedGlDrivers() {
    // Names first, dlopen after: dl_iterate_phdr holds the loader's list lock, which a dlopen on
    // another thread (GLFW loading its X libraries) takes after the loader's main lock, so opening from
    // inside the callback can deadlock the two threads.
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* found) {
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            if (name.size() > 7 && name.substr(name.size() - 7) == "_dri.so")
                static_cast<std::vector<std::string>*>(found)->emplace_back(name);
            return 0;
        },
        &drivers);
    for (const std::string& name : drivers) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

std::thread PreloadGlDriver() {
    return std::thread([] {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) return;
        EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display == EGL_NO_DISPLAY) return;
        EGLint major = 0, minor = 0;
        if (eglInitialize(display, &major, &minor)) {
            PinLoadedGlDrivers();
            eglTerminate(display);
            // Loading ran the compiler library's start-up code, not needed again: its pages go now,
            // off the main thread and before the first compile brings back the part compiles use.
            ReleaseCompilerCode();
        }
    });
}

}  // namespace cubi
