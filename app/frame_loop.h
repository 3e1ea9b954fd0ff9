// Interactive runs: the game in a window (or whatever interactive host the build has), frames paced
// by the display and redrawn only on change, input from the host.
#pragma once

#include "app/game.h"

namespace cubi {

// Without an interactive host (no display, a build without one) it says so and runs the headless demo
// instead, so the game always shows something.
int RunInteractive(Game& game);

}  // namespace cubi
