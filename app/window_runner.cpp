// The window loop. Without a display (or a build without the window backend) it says so and runs the
// headless demo instead, so the game always shows something.
#include "app/window_runner.h"

#include <cstdio>

#include "app/headless_runner.h"

#ifdef CUBI_HAVE_RENDER
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/ad_overlay.h"
#include "app/demo_driver.h"
#include "app/frame_pacer.h"
#include "platform/backends/glfw/window.h"
#include "platform/core/screen.h"
#include "platform/render/render_backend.h"
#include "platform/services/attention.h"
#include "platform/services/log.h"
#include "platform/services/time.h"
#endif

namespace cubi {

#ifdef CUBI_HAVE_RENDER
int RunWindow(Game& game) {
    std::string error;
    // Decoding the atlases on worker threads while the window opens shortens start-up.
    PreloadArt(DefaultArtDir());
    auto window = Window::Open(game.options().width, game.options().height, "Cubitaire", error);
    if (!window) {
        std::fprintf(stderr, "cubitaire: no window (%s); running the headless demo instead\n", error.c_str());
        return RunHeadless(game);
    }
    auto backend = CreateGles3RenderBackend(DefaultArtDir(), error);
    if (!backend) {
        std::fprintf(stderr, "cubitaire: renderer failed: %s\n", error.c_str());
        return 1;
    }
    backend->SetOverlay([&game](std::vector<GUICommand>& out) {
        AppendAdOverlay(game.ads()->CurrentOverlay(), Screen::width, Screen::height, out);
    });
    // Minimising the window is the desktop's way of leaving the program for a while.
    window->onAppState = [&game](bool foreground) {
        if (foreground) {
            Attention::NoteReturned();
            game.ads()->OnForeground();
        } else {
            Attention::NoteLeft();
            game.ads()->OnBackground();
        }
    };
    // Switching to another window pauses a level too, but is no background for the ads.
    window->onFocus = [](bool focused) {
        if (focused)
            Attention::NoteReturned();
        else
            Attention::NoteLeft();
    };
    DemoDriver demo(game.options().demo);
    FramePacer pacer(game.options().fps);
    pacer.SetDisplayRate(window->refreshRate());
    bool firstShown = false;
    for (;;) {
        pacer.SetSceneRate(game.world().redrawRate());
        // Idle: sleep until an event or a timer tick; either way the frame keeps to its slot.
        if (pacer.idle(Time::RealtimeSinceStartup())) window->WaitEvents(pacer.idleWait());
        const double sleep = pacer.SleepBeforeFrame(Time::RealtimeSinceStartup());
        if (sleep > 0) std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
        if (!window->PollEvents() || game.world().quitRequested()) break;
        if (window->TakeExposed()) backend->Invalidate();
        const float dt = window->FrameDelta(std::max(0.1, 2 * pacer.period()));
        const bool fed = demo.FeedInput(dt);
        const bool input = window->TakeInput() || fed;
        game.Frame(dt);
        const bool drew = backend->RenderIfChanged(game.world());
        if (drew) {
            window->SwapBuffers();
            if (!firstShown) {
                firstShown = true;
                Log::Info(fmt::format("first frame on screen {:.1f} ms after start",
                                      Time::RealtimeSinceStartup() * 1000.0));
            }
        }
        pacer.FrameDone(Time::RealtimeSinceStartup(), drew, input);
    }
    if (!window->failure().empty()) {
        std::fprintf(stderr, "cubitaire: the display stopped working (%s); closing\n",
                     window->failure().c_str());
        return 1;
    }
    return 0;
}
#else
int RunWindow(Game& game) {
    std::fprintf(stderr, "cubitaire: this build has no window backend; running the headless demo instead\n");
    return RunHeadless(game);
}
#endif

}  // namespace cubi
