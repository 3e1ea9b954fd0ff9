// The play scene's share of "MainGame": everything but the board.
#pragma once

namespace cubi {

class World;

// Adds the camera rig, light, heads-up display, final dialog, play controller and effects to the scene
// being built; the board's objects ("Scripts", "MjMastObj", "PathMastObj") come from the scene builder.
void AddMainGamePlayContent(World& world);

}  // namespace cubi
