// Headless runs: a fixed frame time, no sleeping, scenario scripts or the self-playing demo, and
// offscreen screenshots.
#pragma once

#include "app/game.h"

namespace cubi {

int RunHeadless(Game& game);

}  // namespace cubi
