// The self-playing demo: the whole flow a player sees, from start-up through the menu and a level page
// to one level played through the real input path, and back to its level page.
#pragma once

#include "app/game.h"
#include "app/scenario.h"

namespace cubi {

int RunDemo(ScenarioHost& host, Game& game);

}  // namespace cubi
