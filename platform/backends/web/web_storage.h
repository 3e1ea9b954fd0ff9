// Lasting files in the browser. The page mounts an IndexedDB-backed folder and loads it before the
// game starts (pre.js); files written there live in memory until Persist() pushes them back, which the
// game does after every save, so records and settings survive a reload and a closed tab.
#pragma once

#include <string>

namespace cubi::WebStorage {

// Where the prefs file lives: in the lasting folder when the page mounted it, else in memory only.
std::string PrefsPath();
// False when the browser gave no IndexedDB (private modes may not): files then last for the page only.
bool Lasting();
// Starts pushing the lasting folder to IndexedDB. Calls during a push are folded into one more push.
void Persist();

}  // namespace cubi::WebStorage
