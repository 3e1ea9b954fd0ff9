// Size of the drawable area in pixels; set by the backend, read by cameras and canvases.
#pragma once

namespace cubi {

struct Screen {
    static int width;
    static int height;
    static float dpiScale;  // framebuffer pixels per window unit on hi-DPI screens
};

}  // namespace cubi
