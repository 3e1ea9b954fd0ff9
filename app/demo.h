// The self-playing demo: one level played through the real input path to the final dialog.
#pragma once

#include "app/game.h"
#include "app/scenario.h"

namespace cubi {

int RunDemo(ScenarioHost& host, Game& game);

}  // namespace cubi
