// The one frame loop around the game for interactive hosts. Each step: pace (idle wait or sleep to the
// frame's slot), events, one game frame, draw if the picture changed, present. The host runs the steps,
// so a browser can drive them from its animation frames.
#include "app/frame_loop.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/ad_overlay.h"
#include "app/demo_driver.h"
#include "app/frame_pacer.h"
#include "app/headless_runner.h"
#include "platform/backends/host.h"
#include "platform/core/screen.h"
#include "platform/render/render_backend.h"
#include "platform/services/log.h"
#include "platform/services/time.h"

namespace cubi {

namespace {
class FrameLoop {
  public:
    // The start-up marks (seconds since start) name where the wait for the first picture went.
    struct StartMarks {
        double opening = 0, window = 0, renderer = 0;
    };

    FrameLoop(Game& game, Host& host, RenderBackend& renderer, StartMarks marks)
        : marks_(marks),
          game_(game),
          host_(host),
          renderer_(renderer),
          demo_(game.options().demo),
          pacer_(game.options().fps) {
        pacer_.SetDisplayRate(host.refreshRate());
    }

    // One frame; false once the host closed or the game asked to quit.
    bool Step() {
        pacer_.SetSceneRate(game_.world().redrawRate());
        // Idle: wait until an event or a timer tick; either way the frame keeps to its slot.
        if (pacer_.idle(Time::RealtimeSinceStartup())) {
            renderer_.PrepareWhileIdle();
            host_.PumpEvents(pacer_.idleWait());
        }
        host_.Sleep(pacer_.SleepBeforeFrame(Time::RealtimeSinceStartup()));
        if (!host_.PumpEvents(0) || game_.world().quitRequested()) return false;
        if (host_.TakeExposed()) renderer_.Invalidate();
        const float dt = host_.FrameDelta(std::max(0.1, 2 * pacer_.period()));
        const bool fed = demo_.FeedInput(dt);
        const bool input = host_.TakeInput() || fed;
        game_.Frame(dt);
        const bool drew = renderer_.RenderIfChanged(game_.world());
        if (drew) {
            host_.Present();
            if (!firstShown_) {
                firstShown_ = true;
                const double now = Time::RealtimeSinceStartup();
                Log::Info(fmt::format(
                    "first frame on screen {:.1f} ms after start (window {:.0f} ms, renderer {:.0f} ms, "
                    "first frame {:.0f} ms)",
                    now * 1000.0, (marks_.window - marks_.opening) * 1000.0,
                    (marks_.renderer - marks_.window) * 1000.0, (now - marks_.renderer) * 1000.0));
            }
        }
        pacer_.FrameDone(Time::RealtimeSinceStartup(), drew, input);
        return true;
    }

  private:
    StartMarks marks_;
    Game& game_;
    Host& host_;
    RenderBackend& renderer_;
    DemoDriver demo_;
    FramePacer pacer_;
    bool firstShown_ = false;
};
}  // namespace

int RunInteractive(Game& game) {
    std::string error;
    // Decoding the atlases on worker threads while the window opens shortens start-up.
    PreloadArt(DefaultArtDir());
    FrameLoop::StartMarks marks;
    marks.opening = Time::RealtimeSinceStartup();
    HostConfig config;
    config.width = game.options().width;
    config.height = game.options().height;
    std::unique_ptr<Host> host = OpenHost(HostKind::Window, config, error);
    if (!host) {
        std::fprintf(stderr, "cubitaire: no window (%s); running the headless demo instead\n", error.c_str());
        return RunHeadless(game);
    }
    marks.window = Time::RealtimeSinceStartup();
    std::unique_ptr<RenderBackend> renderer;
    if (host->PrepareGL()) renderer = CreateGles3RenderBackend(DefaultArtDir(), error);
    marks.renderer = Time::RealtimeSinceStartup();
    if (!renderer) {
        std::fprintf(stderr, "cubitaire: renderer failed: %s\n",
                     host->failure().empty() ? error.c_str() : host->failure().c_str());
        return 1;
    }
    renderer->SetOverlay([&game](std::vector<GUICommand>& out) {
        AppendAdOverlay(game.ads()->CurrentOverlay(), Screen::width, Screen::height, out);
    });
    host->onAppState = [&game](bool foreground) {
        if (foreground)
            game.ads()->OnForeground();
        else
            game.ads()->OnBackground();
    };
    FrameLoop loop(game, *host, *renderer, marks);
    host->RunLoop([&loop] { return loop.Step(); });
    if (!host->failure().empty()) {
        std::fprintf(stderr, "cubitaire: the display stopped working (%s); closing\n",
                     host->failure().c_str());
        return 1;
    }
    return 0;
}

}  // namespace cubi
