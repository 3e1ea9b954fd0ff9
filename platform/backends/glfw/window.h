// The desktop window: a GLES 3.0 context through GLFW, vsync on, resizable and hi-DPI aware. It feeds
// the engine's input (mouse as the primary pointer, wheel, keys) and keeps Screen at the framebuffer's
// size in pixels. F11 toggles full screen; the close button ends the loop. Opened through the host
// table as "glfw".
#pragma once

#include <memory>
#include <string>

#include "platform/backends/host.h"

struct GLFWwindow;

namespace cubi {

class Window final : public Host {
  public:
    // Null with GLFW's reason when there is no display or no GLES 3.0 context.
    static std::unique_ptr<Window> Open(int width, int height, const std::string& title, std::string& error);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool PumpEvents(double wait) override;
    bool TakeInput() override;
    bool TakeExposed() override;
    // Of the monitor the window is on.
    double refreshRate() const override;
    float FrameDelta(double maxStep) override;
    // The window's context is current from Open on; this makes it current again.
    bool PrepareGL() override;
    bool KeepPixelsAcrossPresent() override;
    // Swaps the buffers; a failed swap sets failure() and ends the loop.
    void Present() override;
    const std::string& failure() const override { return failure_; }
    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }

    // Also report the mouse as touch 0. Off by default: the game reads the mouse on the desktop, and
    // a pointer seen twice (as mouse and as touch) would count each tap twice. For trying the touch
    // paths with a mouse.
    bool emulateTouch = false;

  private:
    Window() = default;
    static void OnCursor(GLFWwindow* w, double x, double y);
    static void OnButton(GLFWwindow* w, int button, int action, int mods);
    static void OnScroll(GLFWwindow* w, double dx, double dy);
    static void OnKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    static void OnRefresh(GLFWwindow* w);
    static void OnIconify(GLFWwindow* w, int iconified);
    static void OnFocus(GLFWwindow* w, int focused);
    void UpdateScreen();

    GLFWwindow* window_ = nullptr;
    std::string failure_;
    bool fullscreen_ = false;
    int windowedX_ = 0, windowedY_ = 0, windowedW_ = 0, windowedH_ = 0;
    double lastTime_ = -1;
    double cursorX_ = 0, cursorY_ = 0;
    bool touchDown_ = false;
    bool input_ = false, exposed_ = true;
};

}  // namespace cubi
