// Where the play scene's controls go on a given screen, and what room they leave for the shape.
// Landscape screens keep the top bar in the middle and the buttons in two side columns; portrait
// screens put the buttons in a row along the bottom. Either way the canvas scales with the shorter
// side, so a control is as big on a phone held upright as on one held sideways.
#pragma once

#include "platform/math/vector.h"

namespace cubi {

class Object;

namespace play {

// Lays the play scene's canvas ("MenuPanel/Canvas" and everything below it) out for a screen of this
// size in pixels. Safe to call again after the screen changes shape.
void ArrangeHud(Object* canvasObject, int width, int height);

// The largest rectangle of the screen (pixels) that no visible control of the panel covers, less a small
// margin: the room the shape is framed into.
Rect FreeArea(Object* panelObject, int width, int height);

// The shorter side of every screen measures this many canvas units.
inline constexpr float kHudShortSide = 720.0f;

}  // namespace play
}  // namespace cubi
