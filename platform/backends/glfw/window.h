// The desktop window: a GLES 3.0 context through GLFW, vsync on, resizable and hi-DPI aware. It feeds
// the engine's input (mouse as the primary pointer, wheel, keys) and keeps Screen at the framebuffer's
// size in pixels. F11 toggles full screen; the close button ends the loop.
#pragma once

#include <functional>
#include <memory>
#include <string>

struct GLFWwindow;

namespace cubi {

class Window {
  public:
    // Null with GLFW's reason when there is no display or no GLES 3.0 context.
    static std::unique_ptr<Window> Open(int width, int height, const std::string& title, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles pending events and feeds them to Input; false once the window was asked to close.
    bool PollEvents();
    // Sleeps until an event arrives or timeout seconds pass, then handles events like PollEvents.
    bool WaitEvents(double timeout);
    // Whether input (pointer, wheel, keys) came since the last call.
    bool TakeInput();
    // Whether the window's pixels were lost since the last call (uncovered, restored, resized), so the
    // frame must be drawn again even if the world did not change.
    bool TakeExposed();
    // The refresh rate of the monitor the window is on, Hz; 0 when unknown.
    double refreshRate() const;
    void SwapBuffers();
    // Seconds since the previous call from the clock, clamped to maxStep so a stall (a drag of the
    // window, a breakpoint) does not jump animations; 1/60 s on the first call.
    float FrameDelta(double maxStep = 0.1);
    void SetFullscreen(bool on);
    // Why the window stopped working (a failed buffer swap); empty while it works or after a normal close.
    const std::string& failure() const { return failure_; }
    bool fullscreen() const { return fullscreen_; }

    // Also report the mouse as touch 0. Off by default: the game reads the mouse on the desktop, and
    // a pointer seen twice (as mouse and as touch) would count each tap twice. For trying the touch
    // paths with a mouse.
    bool emulateTouch = false;

    // Called with false when the window is minimised and with true when it is restored: the desktop's
    // background and foreground. Focus changes alone do not count, so switching windows does not.
    std::function<void(bool foreground)> onAppState;
    // Called with false when the window loses the keyboard focus and with true when it gets it back.
    std::function<void(bool focused)> onFocus;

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
