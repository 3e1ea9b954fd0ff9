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
#include "platform/services/log.h"
#include "platform/services/time.h"
#endif

namespace cubi {

#ifdef CUBI_HAVE_RENDER
int RunWindow(Game& game) {
    std::string error;
    // Decoding the atlases on worker threads while the window opens shortens start-up.
    PreloadArt(DefaultArtDir());
    const double openingAt = Time::RealtimeSinceStartup();
    auto window = Window::Open(game.options().width, game.options().height, "Cubitaire", error);
    if (!window) {
        std::fprintf(stderr, "cubitaire: no window (%s); running the headless demo instead\n", error.c_str());
        return RunHeadless(game);
    }
    const double windowAt = Time::RealtimeSinceStartup();
    auto backend = CreateGles3RenderBackend(DefaultArtDir(), error);
    const double rendererAt = Time::RealtimeSinceStartup();
    if (!backend) {
        std::fprintf(stderr, "cubitaire: renderer failed: %s\n", error.c_str());
        return 1;
    }
    backend->SetOverlay([&game](std::vector<GUICommand>& out) {
        AppendAdOverlay(game.ads()->CurrentOverlay(), Screen::width, Screen::height, out);
    });
    // Minimising the window is the desktop's way of leaving the program for a while.
    window->onAppState = [&game](bool foreground) {
        if (foreground)
            game.ads()->OnForeground();
        else
            game.ads()->OnBackground();
    };
    DemoDriver demo(game.options().demo);
    FramePacer pacer(game.options().fps);
    pacer.SetDisplayRate(window->refreshRate());
    bool firstShown = false;
    for (;;) {
        pacer.SetSceneRate(game.world().redrawRate());
        // Idle: sleep until an event or a timer tick; either way the frame keeps to its slot.
        if (pacer.idle(Time::RealtimeSinceStartup())) {
            backend->PrepareWhileIdle();
            window->WaitEvents(pacer.idleWait());
        }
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
                const double now = Time::RealtimeSinceStartup();
                Log::Info(fmt::format(
                    "first frame on screen {:.1f} ms after start (window {:.0f} ms, renderer {:.0f} ms, "
                    "first frame {:.0f} ms)",
                    now * 1000.0, (windowAt - openingAt) * 1000.0, (rendererAt - windowAt) * 1000.0,
                    (now - rendererAt) * 1000.0));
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
