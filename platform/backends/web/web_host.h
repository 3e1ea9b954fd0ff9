// The browser host: a WebGL 2 context on the page's canvas, kept at the canvas's CSS size times the
// device pixel ratio; touches from the page's touch events as the primary input (each primary touch also
// drives the pointer, as a phone's would, and the mouse events browsers make from touches are dropped);
// mouse and wheel for desktop browsers; Escape and the browser's back gesture as the back key; page
// visibility as background and foreground; and the frames on requestAnimationFrame. Screen follows the
// canvas's size in pixels. Opened through the host table as "web".
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/backends/host.h"

namespace cubi {

class WebHost final : public Host {
  public:
    // Null with the reason when the page has no canvas or the browser no WebGL 2.
    static std::unique_ptr<WebHost> Open(const std::string& canvasSelector, std::string& error);
    ~WebHost() override;
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // Never waits: the browser hands out the frames. Matches the canvas to the page.
    bool PumpEvents(double wait) override;
    bool TakeInput() override;
    // After the canvas changed size and when the page is shown again.
    bool TakeExposed() override;
    // Unknown: the animation frames keep the display's pace by themselves.
    double refreshRate() const override { return 0; }
    // From the animation frames' times; 1/60 s on the first frame and on the first after the page was
    // hidden (a hidden page gets no frames at all).
    float FrameDelta(double maxStep) override;
    bool PrepareGL() override;
    // The browser shows what was drawn when the animation frame returns.
    void Present() override {}
    // Set when the WebGL context was lost.
    const std::string& failure() const override { return failure_; }
    // The animation frame already keeps the pace.
    void Sleep(double) override {}
    // Hands step to requestAnimationFrame and returns at once; the frames stop once step returns
    // false. This host, and all step uses, must live as long as the page does.
    void RunLoop(const std::function<bool()>& step) override;

  private:
    WebHost() = default;
    void UpdateCanvasSize();
    static void RunFrame(void* self);

    std::string canvas_;
    int context_ = 0;
    std::function<bool()> step_;
    std::string failure_;
    double frameMs_ = -1, lastMs_ = -1;  // this animation frame's time and the last one's FrameDelta saw
    int width_ = 0, height_ = 0;
    double cssWidth_ = 0, cssHeight_ = 0;
    bool running_ = false, stopped_ = false;
    bool input_ = false, exposed_ = true;

    friend struct WebHostEvents;
};

}  // namespace cubi
