// Interactive runs: the game in a window (or whatever interactive host the build has), frames paced
// by the display and redrawn only on change, input from the host.
#pragma once

#include <memory>
#include <string>

#include "app/demo_driver.h"
#include "app/frame_pacer.h"
#include "app/game.h"
#include "platform/backends/host.h"
#include "platform/render/render_backend.h"

namespace cubi {

// Without an interactive host (no display, a build without one) it says so and runs the headless demo
// instead, so the game always shows something.
int RunInteractive(Game& game);

// Start-up times (seconds since start), for the first frame's log line.
struct StartTimes {
    double opening = 0, window = 0, renderer = 0;
};

// The loop's state between frames. Each Step: pace (an idle wait or a sleep to the frame's slot),
// events, one game frame, a draw if the picture changed, and a present only when it did.
class FrameLoop {
  public:
    FrameLoop(Game& game, Host& host, RenderBackend& renderer, StartTimes started = {});
    // One frame; false once the host closed or the game asked to quit.
    bool Step();
    // Whether a frame has reached the screen yet.
    bool shown() const { return firstShown_; }

    // The least time to spare before a frame's slot that goes to work ahead (one such step on a software
    // driver takes 7-12 ms); less is only slept.
    static constexpr double kSpareForPreparing = 0.010;

  private:
    Game& game_;
    Host& host_;
    RenderBackend& renderer_;
    DemoDriver demo_;
    FramePacer pacer_;
    StartTimes started_;
    bool firstShown_ = false;
};

// What an interactive run holds between frames. A browser keeps it past main(), since its host runs
// the frames after main() has returned.
struct InteractiveRun {
    std::unique_ptr<Host> host;  // null when no interactive host opened
    std::unique_ptr<RenderBackend> renderer;
    std::unique_ptr<FrameLoop> loop;  // null when the host or the renderer failed
};

// Opens the interactive host and its renderer, with the ads' overlay and the background/foreground
// notifications wired to the game. On failure the run has no loop and error says why.
std::unique_ptr<InteractiveRun> OpenInteractive(Game& game, std::string& error);

}  // namespace cubi
