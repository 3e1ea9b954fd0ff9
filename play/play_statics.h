// Registry entries of the play scene's own class-level state: the camera rig inputs. (The allowances and
// the display's texts are shared state and registered with it.)
#pragma once

namespace cubi {

// Call once at start-up, before anything changes them: the values seen here are what ResetAll restores.
void RegisterPlayStatics();

}  // namespace cubi
