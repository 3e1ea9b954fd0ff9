// Windowed runs: frames paced by the display, input from the window.
#pragma once

#include "app/game.h"

namespace cubi {

int RunWindow(Game& game);

}  // namespace cubi
