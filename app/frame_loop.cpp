// The one frame loop around the game for interactive hosts. Each step: pace (idle wait, or work ahead
// and sleep to the frame's slot), events, one game frame, draw if the picture changed, present. The
// host runs the steps, so a browser can drive them from its animation frames.
#include "app/frame_loop.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/ad_overlay.h"
#include "app/headless_runner.h"
#include "platform/core/screen.h"
#include "platform/services/attention.h"
#include "platform/services/log.h"
#include "platform/services/time.h"

namespace cubi {

FrameLoop::FrameLoop(Game& game, Host& host, RenderBackend& renderer, StartTimes started)
    : game_(game),
      host_(host),
      renderer_(renderer),
      demo_(game.options().demo),
      pacer_(game.options().fps),
      started_(started) {
    pacer_.SetDisplayRate(host.refreshRate());
    if (renderer.WantsTargetKeepingPixels()) renderer.SetTargetKeepsPixels(host.KeepPixelsAcrossPresent());
}

bool FrameLoop::Step() {
    pacer_.SetSceneRate(game_.world().redrawRate());
    // Idle: wait until an event or a timer tick; either way the frame keeps to its slot.
    if (pacer_.idle(Time::RealtimeSinceStartup())) {
        renderer_.PrepareWhileIdle();
        host_.PumpEvents(pacer_.idleWait());
    }
    const double now = Time::RealtimeSinceStartup();
    const double slot = now + pacer_.SleepBeforeFrame(now);
    // Time to spare before the slot (a loading bar, a fade) builds what a later frame would stop for.
    if (slot - now >= kSpareForPreparing) renderer_.PrepareAhead();
    host_.Sleep(std::max(0.0, slot - Time::RealtimeSinceStartup()));
    if (!host_.PumpEvents(0) || game_.world().quitRequested()) return false;
    if (host_.TakeExposed()) renderer_.Invalidate();
    const float dt = host_.FrameDelta(std::max(0.1, 2 * pacer_.period()));
    const bool fed = demo_.FeedInput(dt);
    const bool input = host_.TakeInput() || fed;
    game_.Frame(dt);
    // A scene loaded at the end of this frame is drawn after its first frame, once its scripts have
    // set it up: until then the screen keeps the last scene's picture.
    const bool drew = game_.world().sceneFrames() > 0 && renderer_.RenderIfChanged(game_.world());
    if (drew) {
        host_.Present();
        if (!firstShown_) {
            firstShown_ = true;
            const double now = Time::RealtimeSinceStartup();
            Log::Info(fmt::format(
                "first frame on screen {:.1f} ms after start (window {:.0f} ms, renderer {:.0f} ms, "
                "first frame {:.0f} ms)",
                now * 1000.0, (started_.window - started_.opening) * 1000.0,
                (started_.renderer - started_.window) * 1000.0, (now - started_.renderer) * 1000.0));
        }
    }
    pacer_.FrameDone(Time::RealtimeSinceStartup(), drew, input);
    return true;
}

std::unique_ptr<InteractiveRun> OpenInteractive(Game& game, std::string& error) {
    auto run = std::make_unique<InteractiveRun>();
    // Decoding the atlases on worker threads while the window opens shortens start-up.
    PreloadArt(DefaultArtDir());
    HostConfig config;
    config.width = game.options().width;
    config.height = game.options().height;
    const double openingAt = Time::RealtimeSinceStartup();
    run->host = OpenHost(HostKind::Window, config, error);
    if (!run->host) return run;
    Host& host = *run->host;
    const double windowAt = Time::RealtimeSinceStartup();
    if (host.PrepareGL()) run->renderer = CreateGles3RenderBackend(DefaultArtDir(), error);
    const double rendererAt = Time::RealtimeSinceStartup();
    if (!run->renderer) {
        error = "renderer failed: " + (host.failure().empty() ? error : host.failure());
        return run;
    }
    run->renderer->SetOverlay([&game](std::vector<GUICommand>& out) {
        AppendAdOverlay(game.ads()->CurrentOverlay(), Screen::width, Screen::height, out);
    });
    host.onAppState = [&game](bool foreground) {
        if (foreground) {
            Attention::NoteReturned();
            game.ads()->OnForeground();
        } else {
            Attention::NoteLeft();
            game.ads()->OnBackground();
        }
    };
    // Switching to another window pauses a level too, but is no background for the ads.
    host.onFocus = [](bool focused) {
        if (focused)
            Attention::NoteReturned();
        else
            Attention::NoteLeft();
    };
    run->loop =
        std::make_unique<FrameLoop>(game, host, *run->renderer, StartTimes{openingAt, windowAt, rendererAt});
    return run;
}

int RunInteractive(Game& game) {
    std::string error;
    std::unique_ptr<InteractiveRun> run = OpenInteractive(game, error);
    if (!run->host) {
        std::fprintf(stderr, "cubitaire: no window (%s); running the headless demo instead\n", error.c_str());
        return RunHeadless(game);
    }
    if (!run->loop) {
        std::fprintf(stderr, "cubitaire: %s\n", error.c_str());
        return 1;
    }
    run->host->RunLoop([&run] { return run->loop->Step(); });
    if (!run->host->failure().empty()) {
        std::fprintf(stderr, "cubitaire: the display stopped working (%s); closing\n",
                     run->host->failure().c_str());
        return 1;
    }
    return 0;
}

}  // namespace cubi
