// The browser host on emscripten's html5 API.
#include "platform/backends/web/web_host.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "platform/input/touch_click_filter.h"
#include "platform/math/vector.h"

namespace cubi {

namespace {
// One wheel notch, in the units the desktop window feeds (see the GLFW backend).
constexpr float kScrollPerNotch = 0.1f;
// Browsers report a wheel notch as about 100 pixels or 3 lines.
constexpr double kPixelsPerNotch = 100, kLinesPerNotch = 3;
// A canvas larger than this on its long side (a desktop at a high pixel ratio) is drawn at this size
// and scaled by the browser: past it, more pixels only cost frame time.
constexpr int kMaxCanvasSide = 4096;
constexpr const char* kContextLost = "The graphics stopped working. Reload the page to go on.";

// A software rasteriser behind WebGL (pre.js asks the browser).
bool WebGlIsSoftware() {
    return EM_ASM_INT({ return Module.cubiSoftwareWebGl ? Module.cubiSoftwareWebGl() : 0; }) != 0;
}

Key MapKey(const char* key) {
    struct Entry {
        const char* name;
        Key key;
    };
    static const Entry kKeys[] = {
        {"Escape", Key::Escape},
        {"PageUp", Key::PageUp},
        {"PageDown", Key::PageDown},
        {" ", Key::Space},
        {"Enter", Key::Enter},
        {"ArrowLeft", Key::Left},
        {"ArrowRight", Key::Right},
        {"ArrowUp", Key::Up},
        {"ArrowDown", Key::Down},
        {"h", Key::H},
        {"H", Key::H},
        {"r", Key::R},
        {"R", Key::R},
        // Keyboard play: focus, undo, zoom, turn and tilt.
        {"Tab", Key::Tab},
        {"Shift", Key::Shift},
        {"u", Key::U},
        {"U", Key::U},
        {"+", Key::Plus},
        {"=", Key::Plus},
        {"-", Key::Minus},
        {"q", Key::Q},
        {"Q", Key::Q},
        {"e", Key::E},
        {"E", Key::E},
        {"w", Key::W},
        {"W", Key::W},
        {"s", Key::S},
        {"S", Key::S},
        // Mute, undo and redo, pause: the same keys as on the desktop.
        {"m", Key::M},
        {"M", Key::M},
        {"z", Key::Z},
        {"Z", Key::Z},
        {"y", Key::Y},
        {"Y", Key::Y},
        {"p", Key::P},
        {"P", Key::P},
        {"Backspace", Key::Backspace},
        {"Control", Key::Ctrl},
    };
    for (const Entry& e : kKeys)
        if (std::strcmp(key, e.name) == 0) return e.key;
    return Key::None;
}
}  // namespace

// The page's event callbacks; they feed Input between frames, as the desktop window does.
struct WebHostEvents {
    static inline WebHost* host = nullptr;
    static inline TouchClickFilter filter;
    static inline long primaryTouch = -1;  // the touch that drives the pointer, -1 for none

    static Vector2 ToScreen(long cssX, long cssY) {
        const double sx = host->cssWidth_ > 0 ? host->width_ / host->cssWidth_ : 1.0;
        const double sy = host->cssHeight_ > 0 ? host->height_ / host->cssHeight_ : 1.0;
        return {static_cast<float>(static_cast<double>(cssX) * sx),
                static_cast<float>(host->height_ - static_cast<double>(cssY) * sy)};
    }

    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
        const double now = emscripten_get_now();
        host->input_ = true;
        Input::touchSupported = true;
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (!t.isChanged) continue;
            const Vector2 p = ToScreen(t.targetX, t.targetY);
            const int id = static_cast<int>(t.identifier);
            switch (type) {
                case EMSCRIPTEN_EVENT_TOUCHSTART:
                    filter.TouchBegan(now);
                    Input::FeedTouch(id, TouchPhase::Began, p);
                    if (primaryTouch < 0) {
                        // The first finger down also presses the pointer, which the UI reads.
                        primaryTouch = t.identifier;
                        Input::FeedPointerPosition(p);
                        Input::FeedPointerButton(0, true);
                    }
                    break;
                case EMSCRIPTEN_EVENT_TOUCHMOVE:
                    Input::FeedTouch(id, TouchPhase::Moved, p);
                    if (t.identifier == primaryTouch) Input::FeedPointerPosition(p);
                    break;
                default: {
                    const bool cancel = type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
                    filter.TouchEnded(now);
                    Input::FeedTouch(id, cancel ? TouchPhase::Canceled : TouchPhase::Ended, p);
                    if (t.identifier == primaryTouch) {
                        primaryTouch = -1;
                        Input::FeedPointerPosition(p);
                        Input::FeedPointerButton(0, false);
                    }
                    break;
                }
            }
        }
        // Handled: no page scroll, no pinch zoom of the page, no mouse events made from the touch.
        return EM_TRUE;
    }

    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
        if (filter.DropMouseEvent(emscripten_get_now())) return EM_TRUE;
        // A pointer passing over the canvas is no input; with a button held it drags.
        if (type != EMSCRIPTEN_EVENT_MOUSEMOVE || e->buttons != 0) host->input_ = true;
        const Vector2 p = ToScreen(e->targetX, e->targetY);
        Input::FeedPointerPosition(p);
        if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
        // DOM buttons: 0 left, 1 middle, 2 right; the engine's: 0 left, 1 right, 2 middle.
        const int button = e->button == 0 ? 0 : e->button == 2 ? 1 : e->button == 1 ? 2 : -1;
        if (button >= 0) Input::FeedPointerButton(button, type == EMSCRIPTEN_EVENT_MOUSEDOWN);
        return EM_TRUE;
    }

    static EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void*) {
        host->input_ = true;
        const double perNotch = e->deltaMode == DOM_DELTA_PIXEL  ? kPixelsPerNotch
                                : e->deltaMode == DOM_DELTA_LINE ? kLinesPerNotch
                                                                 : 1.0;
        // The DOM counts down the page as positive; the engine counts away from the player.
        Input::FeedScroll(static_cast<float>(-e->deltaY / perNotch) * kScrollPerNotch);
        return EM_TRUE;
    }

    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
        const Key k = MapKey(e->key);
        if (k == Key::None) return EM_FALSE;  // the browser's own keys keep working
        host->input_ = true;
        if (!e->repeat) Input::FeedKey(k, type == EMSCRIPTEN_EVENT_KEYDOWN);
        return EM_TRUE;
    }

    static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
        const bool visible = !e->hidden;
        if (visible) {
            // Coming back, the first frame's time counts from now, not from when the page was hidden,
            // and the page may have dropped the canvas's pixels meanwhile.
            host->lastMs_ = -1;
            host->exposed_ = true;
        }
        if (host->onAppState) host->onAppState(visible);
        return EM_FALSE;
    }

    static void OnBack() {
        if (host) host->input_ = true;
        Input::FeedKey(Key::Escape, true);
        Input::FeedKey(Key::Escape, false);
    }

    static EM_BOOL OnContextLost(int, const void*, void*) {
        // The next frame ends the loop with this reason.
        host->failure_ = kContextLost;
        return EM_TRUE;
    }
};

std::unique_ptr<WebHost> WebHost::Open(const std::string& canvasSelector, std::string& error) {
    std::unique_ptr<WebHost> h(new WebHost());
    h->canvas_ = canvasSelector;
    const char* c = h->canvas_.c_str();
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_FALSE;
    // The browser's own multisampling of the page's framebuffer: the renderer's resolve into it fails
    // there (WebGL blits only between matching formats, and the canvas has no alpha). Not on software
    // rasterisers, where it costs more than the rest of the frame.
    attrs.antialias = WebGlIsSoftware() ? EM_FALSE : EM_TRUE;
    attrs.premultipliedAlpha = EM_FALSE;
    // Kept between frames: the renderer redraws only what changed, and skips frames where nothing did.
    attrs.preserveDrawingBuffer = EM_TRUE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(c, &attrs);
    if (context <= 0) {
        error = "this browser offers no WebGL 2";
        return nullptr;
    }
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        error = "cannot use the WebGL 2 context";
        emscripten_webgl_destroy_context(context);
        return nullptr;
    }
    h->context_ = static_cast<int>(context);
    WebHostEvents::host = h.get();

    emscripten_set_touchstart_callback(c, nullptr, EM_TRUE, WebHostEvents::OnTouch);
    emscripten_set_touchmove_callback(c, nullptr, EM_TRUE, WebHostEvents::OnTouch);
    emscripten_set_touchend_callback(c, nullptr, EM_TRUE, WebHostEvents::OnTouch);
    emscripten_set_touchcancel_callback(c, nullptr, EM_TRUE, WebHostEvents::OnTouch);
    emscripten_set_mousedown_callback(c, nullptr, EM_TRUE, WebHostEvents::OnMouse);
    emscripten_set_mouseup_callback(c, nullptr, EM_TRUE, WebHostEvents::OnMouse);
    emscripten_set_mousemove_callback(c, nullptr, EM_TRUE, WebHostEvents::OnMouse);
    emscripten_set_wheel_callback(c, nullptr, EM_TRUE, WebHostEvents::OnWheel);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, WebHostEvents::OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, WebHostEvents::OnKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, WebHostEvents::OnVisibility);
    emscripten_set_webglcontextlost_callback(
        c, nullptr, EM_FALSE, reinterpret_cast<em_webgl_context_callback>(WebHostEvents::OnContextLost));
    h->UpdateCanvasSize();
    return h;
}

WebHost::~WebHost() {
    if (running_) emscripten_cancel_main_loop();
    if (WebHostEvents::host == this) WebHostEvents::host = nullptr;
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void WebHost::UpdateCanvasSize() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(canvas_.c_str(), &cssW, &cssH);
    const double ratio = emscripten_get_device_pixel_ratio();
    double w = std::max(1.0, std::round(cssW * ratio)), h = std::max(1.0, std::round(cssH * ratio));
    const double longSide = std::max(w, h);
    if (longSide > kMaxCanvasSide) {
        w = std::max(1.0, std::round(w * kMaxCanvasSide / longSide));
        h = std::max(1.0, std::round(h * kMaxCanvasSide / longSide));
    }
    cssWidth_ = cssW;
    cssHeight_ = cssH;
    if (static_cast<int>(w) != width_ || static_cast<int>(h) != height_) {
        width_ = static_cast<int>(w);
        height_ = static_cast<int>(h);
        // Resizing a canvas clears it.
        emscripten_set_canvas_element_size(canvas_.c_str(), width_, height_);
        exposed_ = true;
    }
    Screen::width = width_;
    Screen::height = height_;
    Screen::dpiScale = cssW > 0 ? static_cast<float>(w / cssW) : 1.0f;
}

bool WebHost::PumpEvents(double) {
    // The page's events arrive through their callbacks before the animation frame: none to fetch.
    UpdateCanvasSize();
    // The lost-context event comes a task after the loss: no frame should draw into a dead context.
    if (failure_.empty() && emscripten_is_webgl_context_lost(context_)) failure_ = kContextLost;
    return !stopped_ && failure_.empty();
}

bool WebHost::TakeInput() {
    return std::exchange(input_, false);
}

bool WebHost::TakeExposed() {
    return std::exchange(exposed_, false);
}

float WebHost::FrameDelta(double maxStep) {
    const double dt = lastMs_ < 0 || frameMs_ < 0 ? 1.0 / 60.0 : (frameMs_ - lastMs_) / 1000.0;
    lastMs_ = frameMs_;
    return static_cast<float>(std::clamp(dt, 0.0, maxStep));
}

bool WebHost::PrepareGL() {
    if (emscripten_webgl_make_context_current(context_) != EMSCRIPTEN_RESULT_SUCCESS) {
        failure_ = "cannot use the WebGL 2 context";
        return false;
    }
    UpdateCanvasSize();
    return true;
}

void WebHost::RunLoop(const std::function<bool()>& step) {
    if (running_ || stopped_) return;
    step_ = step;
    running_ = true;
    // 0 frames per second: paced by requestAnimationFrame. No simulated infinite loop: this returns and
    // main() with it, and the runtime stays for the callbacks.
    emscripten_set_main_loop_arg(&WebHost::RunFrame, this, 0, EM_FALSE);
}

void WebHost::RunFrame(void* self) {
    WebHost& host = *static_cast<WebHost*>(self);
    host.frameMs_ = emscripten_get_now();
    if (host.step_()) return;
    host.running_ = false;
    host.stopped_ = true;
    emscripten_cancel_main_loop();
}

std::unique_ptr<Host> OpenWebHost(const HostConfig&, std::string& error) {
    // The page's canvas sets the size; the page names it #canvas.
    return WebHost::Open("#canvas", error);
}

}  // namespace cubi

// The page calls this when the browser's back gesture (or button) is used: the game sees the back key.
extern "C" EMSCRIPTEN_KEEPALIVE void cubi_web_back() {
    cubi::WebHostEvents::OnBack();
}
