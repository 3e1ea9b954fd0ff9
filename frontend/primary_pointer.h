// The pointer presses the menu and the selection screens read: the mouse button, or touches on a touch
// screen, that went down in this frame.
#pragma once

#include <vector>

#include "platform/math/vector.h"

namespace cubi {

// True when the press happened this frame; at receives its screen position.
bool PrimaryPointerWentDown(Vector2& at);

// One entry per touch that began this frame, each at the first touch's position (a screen reads a new
// finger by where the first one lies); else the mouse position when its button went down; else empty.
std::vector<Vector2> PressesThisFrame();

}  // namespace cubi
