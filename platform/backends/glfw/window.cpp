// GLFW window backend.
#define GLFW_INCLUDE_NONE
#include "platform/backends/glfw/window.h"

#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_EGL
#include <EGL/egl.h>
#include <GLFW/glfw3native.h>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <utility>

#include "platform/backends/headless/egl_driver.h"
#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "platform/math/vector.h"

namespace cubi {

namespace {
// One wheel notch, in the units of the "Mouse ScrollWheel" axis of engines of this kind.
constexpr float kScrollPerNotch = 0.1f;

std::string g_glfwError;
void OnGlfwError(int, const char* description) {
    g_glfwError = description ? description : "unknown GLFW error";
}

Key MapKey(int key) {
    switch (key) {
        case GLFW_KEY_ESCAPE:
            return Key::Escape;
        case GLFW_KEY_PAGE_UP:
            return Key::PageUp;
        case GLFW_KEY_PAGE_DOWN:
            return Key::PageDown;
        case GLFW_KEY_SPACE:
            return Key::Space;
        case GLFW_KEY_ENTER:
        case GLFW_KEY_KP_ENTER:
            return Key::Enter;
        case GLFW_KEY_LEFT:
            return Key::Left;
        case GLFW_KEY_RIGHT:
            return Key::Right;
        case GLFW_KEY_UP:
            return Key::Up;
        case GLFW_KEY_DOWN:
            return Key::Down;
        case GLFW_KEY_H:
            return Key::H;
        case GLFW_KEY_R:
            return Key::R;
        case GLFW_KEY_M:
            return Key::M;
        case GLFW_KEY_F11:
            return Key::F11;
        case GLFW_KEY_Z:
            return Key::Z;
        case GLFW_KEY_Y:
            return Key::Y;
        case GLFW_KEY_P:
            return Key::P;
        case GLFW_KEY_BACKSPACE:
            return Key::Backspace;
        case GLFW_KEY_LEFT_CONTROL:
        case GLFW_KEY_RIGHT_CONTROL:
            return Key::Ctrl;
        case GLFW_KEY_LEFT_SHIFT:
        case GLFW_KEY_RIGHT_SHIFT:
            return Key::Shift;
        case GLFW_KEY_TAB:
            return Key::Tab;
        case GLFW_KEY_U:
            return Key::U;
        case GLFW_KEY_EQUAL:
        case GLFW_KEY_KP_ADD:
            return Key::Plus;
        case GLFW_KEY_MINUS:
        case GLFW_KEY_KP_SUBTRACT:
            return Key::Minus;
        case GLFW_KEY_Q:
            return Key::Q;
        case GLFW_KEY_E:
            return Key::E;
        case GLFW_KEY_W:
            return Key::W;
        case GLFW_KEY_S:
            return Key::S;
        default:
            return Key::None;
    }
}

Window* Self(GLFWwindow* w) {
    return static_cast<Window*>(glfwGetWindowUserPointer(w));
}
}  // namespace

std::unique_ptr<Window> Window::Open(int width, int height, const std::string& title, std::string& error) {
    glfwSetErrorCallback(OnGlfwError);
    // Connecting to the display and loading the GL driver take tens of milliseconds each: side by side.
    std::thread driver = PreloadGlDriver();
    const bool started = glfwInit();
    driver.join();
    if (!started) {
        error = "cannot start GLFW: " + (g_glfwError.empty() ? std::string("no display") : g_glfwError);
        return nullptr;
    }
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    // One sample: the renderer multisamples in its own framebuffer where the GPU makes it cheap, and a
    // multisampled window costs a software rasteriser more than the whole start-up budget.
    glfwWindowHint(GLFW_SAMPLES, 0);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    std::unique_ptr<Window> w(new Window());
    // EGL makes the context noticeably faster than GLX where it is offered; else the native API.
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    w->window_ = glfwCreateWindow(std::max(width, 1), std::max(height, 1), title.c_str(), nullptr, nullptr);
    if (!w->window_) {
        glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_NATIVE_CONTEXT_API);
        w->window_ =
            glfwCreateWindow(std::max(width, 1), std::max(height, 1), title.c_str(), nullptr, nullptr);
    }
    if (!w->window_) {
        error = "cannot open a GLES 3.0 window: " + g_glfwError;
        glfwTerminate();
        return nullptr;
    }
    glfwMakeContextCurrent(w->window_);
    glfwSwapInterval(1);
    glfwSetWindowUserPointer(w->window_, w.get());
    glfwSetCursorPosCallback(w->window_, OnCursor);
    glfwSetMouseButtonCallback(w->window_, OnButton);
    glfwSetScrollCallback(w->window_, OnScroll);
    glfwSetKeyCallback(w->window_, OnKey);
    glfwSetWindowRefreshCallback(w->window_, OnRefresh);
    glfwSetWindowIconifyCallback(w->window_, OnIconify);
    glfwSetWindowFocusCallback(w->window_, OnFocus);
    glfwGetCursorPos(w->window_, &w->cursorX_, &w->cursorY_);
    w->UpdateScreen();
    return w;
}

Window::~Window() {
    if (window_) glfwDestroyWindow(window_);
    glfwTerminate();
}

void Window::UpdateScreen() {
    int fw = 0, fh = 0, ww = 0, wh = 0;
    glfwGetFramebufferSize(window_, &fw, &fh);
    glfwGetWindowSize(window_, &ww, &wh);
    Screen::width = fw;
    Screen::height = fh;
    Screen::dpiScale = ww > 0 ? static_cast<float>(fw) / static_cast<float>(ww) : 1.0f;
}

namespace {
// Window coordinates (top-left origin, window units) to framebuffer pixels from the bottom-left.
Vector2 ToScreen(GLFWwindow* gw, double x, double y) {
    int fw = 0, fh = 0, ww = 0, wh = 0;
    glfwGetFramebufferSize(gw, &fw, &fh);
    glfwGetWindowSize(gw, &ww, &wh);
    double sx = ww > 0 ? static_cast<double>(fw) / ww : 1.0, sy = wh > 0 ? static_cast<double>(fh) / wh : 1.0;
    return {static_cast<float>(x * sx), static_cast<float>(fh - y * sy)};
}
}  // namespace

void Window::OnCursor(GLFWwindow* gw, double x, double y) {
    Window* w = Self(gw);
    // A pointer passing over the window changes nothing on screen; with a button held it drags.
    for (int button : {GLFW_MOUSE_BUTTON_LEFT, GLFW_MOUSE_BUTTON_RIGHT, GLFW_MOUSE_BUTTON_MIDDLE})
        if (glfwGetMouseButton(gw, button) == GLFW_PRESS) w->input_ = true;
    w->cursorX_ = x, w->cursorY_ = y;
    Vector2 p = ToScreen(gw, x, y);
    Input::FeedPointerPosition(p);
    if (w->emulateTouch && w->touchDown_) Input::FeedTouch(0, TouchPhase::Moved, p);
}

void Window::OnButton(GLFWwindow* gw, int button, int action, int) {
    Window* w = Self(gw);
    w->input_ = true;
    int b = button == GLFW_MOUSE_BUTTON_LEFT     ? 0
            : button == GLFW_MOUSE_BUTTON_RIGHT  ? 1
            : button == GLFW_MOUSE_BUTTON_MIDDLE ? 2
                                                 : -1;
    if (b < 0) return;
    bool down = action == GLFW_PRESS;
    Vector2 p = ToScreen(gw, w->cursorX_, w->cursorY_);
    Input::FeedPointerPosition(p);
    Input::FeedPointerButton(b, down);
    if (w->emulateTouch && b == 0) {
        Input::touchSupported = true;
        w->touchDown_ = down;
        Input::FeedTouch(0, down ? TouchPhase::Began : TouchPhase::Ended, p);
    }
}

void Window::OnScroll(GLFWwindow* gw, double, double dy) {
    Self(gw)->input_ = true;
    Input::FeedScroll(static_cast<float>(dy) * kScrollPerNotch);
}

// Minimising is the desktop's background and restoring its foreground; focus changes alone do not
// count, so switching windows does not.
void Window::OnIconify(GLFWwindow* gw, int iconified) {
    Window* self = Self(gw);
    if (self && self->onAppState) self->onAppState(iconified == GLFW_FALSE);
}

void Window::OnFocus(GLFWwindow* gw, int focused) {
    Window* self = Self(gw);
    if (self && self->onFocus) self->onFocus(focused == GLFW_TRUE);
}

void Window::OnKey(GLFWwindow* gw, int key, int, int action, int) {
    Self(gw)->input_ = true;
    if (action == GLFW_REPEAT) return;
    bool down = action == GLFW_PRESS;
    if (key == GLFW_KEY_F11 && down) {
        Window* w = Self(gw);
        w->SetFullscreen(!w->fullscreen_);
    }
    Key k = MapKey(key);
    if (k != Key::None) Input::FeedKey(k, down);
}

void Window::OnRefresh(GLFWwindow* gw) {
    Self(gw)->exposed_ = true;
}

void Window::SetFullscreen(bool on) {
    if (on == fullscreen_) return;
    if (on) {
        GLFWmonitor* monitor = glfwGetPrimaryMonitor();
        const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
        if (!mode) return;
        glfwGetWindowPos(window_, &windowedX_, &windowedY_);
        glfwGetWindowSize(window_, &windowedW_, &windowedH_);
        glfwSetWindowMonitor(window_, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    } else {
        glfwSetWindowMonitor(window_, nullptr, windowedX_, windowedY_, std::max(windowedW_, 1),
                             std::max(windowedH_, 1), GLFW_DONT_CARE);
    }
    fullscreen_ = on;
    glfwSwapInterval(1);
    UpdateScreen();
}

bool Window::PumpEvents(double wait) {
    if (wait > 0) glfwWaitEventsTimeout(wait);
    glfwPollEvents();
    UpdateScreen();
    return failure_.empty() && !glfwWindowShouldClose(window_);
}

bool Window::TakeInput() {
    return std::exchange(input_, false);
}

bool Window::TakeExposed() {
    return std::exchange(exposed_, false);
}

double Window::refreshRate() const {
    GLFWmonitor* monitor = glfwGetWindowMonitor(window_);
    if (!monitor) monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    return mode && mode->refreshRate > 0 ? mode->refreshRate : 0.0;
}

bool Window::PrepareGL() {
    glfwMakeContextCurrent(window_);
    return true;
}

bool Window::KeepPixelsAcrossPresent() {
    // Only EGL lets a window ask for it; a GLX swap leaves the back buffer undefined.
    if (glfwGetWindowAttrib(window_, GLFW_CONTEXT_CREATION_API) != GLFW_EGL_CONTEXT_API) return false;
    const EGLDisplay display = glfwGetEGLDisplay();
    const EGLSurface surface = glfwGetEGLSurface(window_);
    if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) return false;
    if (!eglSurfaceAttrib(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED)) return false;
    EGLint behaviour = 0;
    return eglQuerySurface(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) &&
           behaviour == EGL_BUFFER_PRESERVED;
}

void Window::Present() {
    // A swap that fails (a lost context, a display that went away) ends the loop with the reason.
    g_glfwError.clear();
    glfwSwapBuffers(window_);
    if (!g_glfwError.empty() && failure_.empty()) failure_ = g_glfwError;
}

float Window::FrameDelta(double maxStep) {
    double now = glfwGetTime();
    double dt = lastTime_ < 0 ? 1.0 / 60.0 : now - lastTime_;
    lastTime_ = now;
    return static_cast<float>(std::clamp(dt, 0.0, maxStep));
}

// The game takes no typed text, so it has no use for the keyboard's compose table, which X parses from
// a file of thousands of lines while the window opens: about 20 ms before the first picture. A table
// the player chose stays.
void PrepareGlfwProcess() {
    setenv("XCOMPOSEFILE", "/dev/null", 0);
}

std::unique_ptr<Host> OpenGlfwHost(const HostConfig& config, std::string& error) {
    return Window::Open(config.width, config.height, config.title, error);
}

}  // namespace cubi
