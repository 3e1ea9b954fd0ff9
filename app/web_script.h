// Test hooks of the browser build: a page opened with ?test can run scenario commands against the
// running game and ask where to tap, so a browser test drives the real page with real touches.
#pragma once

namespace cubi {

class Game;

// Exposes the hooks to the page when its address asks for them; does nothing otherwise.
void InstallWebScriptHooks(Game& game);

}  // namespace cubi
