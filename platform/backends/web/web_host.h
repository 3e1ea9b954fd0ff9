// The browser host: a WebGL 2 context on the page's canvas, kept at the canvas's CSS size times the
// device pixel ratio; touches from the page's touch events as the primary input (each primary touch also
// drives the pointer, as a phone's would, and the mouse events browsers make from touches are dropped);
// mouse and wheel for desktop browsers; Escape and the browser's back gesture as the back key; page
// visibility; and the frame loop on requestAnimationFrame. Screen follows the canvas's size in pixels.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace cubi {

class WebHost {
  public:
    // Null with the reason when the page has no canvas or the browser no WebGL 2.
    static std::unique_ptr<WebHost> Open(const std::string& canvasSelector, std::string& error);
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // Calls frame(dt) once per display frame, with dt the seconds since the previous one clamped to
    // 0.1 s (a tab in the background gets no frames at all). Returns at once: the browser drives the
    // loop from here on, and this host must live as long as the page does.
    void Run(std::function<void(float dt)> frame);
    // Stops calling the frame function.
    void Stop();

    // Told when the page is hidden (another tab, the phone's home screen) and shown again.
    void SetVisibilityHandler(std::function<void(bool visible)> handler) {
        onVisibility_ = std::move(handler);
    }
    // Matches the canvas to the page now; Run does it before every frame.
    void UpdateCanvasSize();

  private:
    WebHost() = default;
    void Frame(double nowMs);
    static void RunFrame(void* self);

    std::string canvas_;
    int context_ = 0;
    std::function<void(float)> frame_;
    std::function<void(bool)> onVisibility_;
    double lastMs_ = -1;
    int width_ = 0, height_ = 0;
    double cssWidth_ = 0, cssHeight_ = 0;
    bool running_ = false;

    friend struct WebHostEvents;
};

}  // namespace cubi
