// The seam between the game's frame loop and whatever shows the game: a desktop window, an offscreen
// context, a browser canvas. A host feeds its events into Input, says when input came and when its
// pixels were lost, owns the GL context the renderer draws with, and presents the result. Each backend
// lives in its own folder here and adds one line to the table in host_backends.cpp.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>

namespace cubi {

struct HostConfig {
    int width = 1280, height = 720;
    std::string title = "Cubitaire";
};

class Host {
  public:
    virtual ~Host();

    // Handles pending events and feeds them to Input, first waiting up to `wait` seconds for one when
    // wait > 0. False once the host was asked to close or stopped working. Hosts whose frames are
    // driven from outside (a browser's animation frames) never wait.
    virtual bool PumpEvents(double wait) = 0;
    // Whether input (presses, drags, wheel, keys, touches) came since the last call; a pointer merely
    // passing over the window is none.
    virtual bool TakeInput() = 0;
    // Whether the host's pixels were lost since the last call (uncovered, restored, resized), so the
    // next frame must be drawn even if the world did not change.
    virtual bool TakeExposed() = 0;
    // The display's refresh rate in Hz; 0 when unknown.
    virtual double refreshRate() const = 0;
    // Seconds since the previous call, clamped to maxStep so a stall does not jump animations; 1/60 s
    // on the first call.
    virtual float FrameDelta(double maxStep) = 0;
    // Makes the GL context current with a framebuffer of Screen's size bound; false with failure() set
    // when there is none. Call before making the renderer and before drawing after a resize.
    virtual bool PrepareGL() = 0;
    // Shows the frame just drawn.
    virtual void Present() = 0;
    // Asks that the framebuffer keep the frame shown across Present (a back buffer preserved by the
    // swap); true when it will, so the renderer may draw only what changed straight into it.
    virtual bool KeepPixelsAcrossPresent() { return false; }
    // Why the host stopped working; empty while it works or after a normal close.
    virtual const std::string& failure() const = 0;

    // Waits before the next frame's slot. Native hosts sleep; hosts driven by a display callback
    // return at once, since the callback already keeps the pace.
    virtual void Sleep(double seconds);
    // Calls step until it returns false. Native hosts loop here. A browser host instead hands step to
    // its animation-frame callback and may never return, so everything step uses must outlive the call.
    virtual void RunLoop(const std::function<bool()>& step);

    // Called with false when the application goes to the background (minimised, hidden) and with true
    // when it comes back.
    std::function<void(bool foreground)> onAppState;
    // Called with false when the host loses the keyboard focus (another window was chosen) and with
    // true when it gets it back; hosts without such a notion never call it.
    std::function<void(bool focused)> onFocus;
};

enum class HostKind {
    Window,     // interactive: shows the game and takes a player's input
    Offscreen,  // draws into memory only: screenshots of headless runs
};

struct HostBackend {
    const char* name;
    HostKind kind;
    std::unique_ptr<Host> (*open)(const HostConfig& config, std::string& error);
    // Process-wide settings the backend needs before any thread starts; may be null.
    void (*prepareProcess)() = nullptr;
};

// Every backend this build has, in order of preference (host_backends.cpp).
std::span<const HostBackend> HostBackends();

// Gives every backend its process-wide settings. Call first thing in main, before any thread starts:
// it may change the environment.
void PrepareHostProcess();

// Opens the first backend of that kind that works; null with the reason (each backend's, when several
// were tried) when none does or the build has none.
std::unique_ptr<Host> OpenHost(HostKind kind, const HostConfig& config, std::string& error);

}  // namespace cubi
