// The presses the selection screens react to: touches that began this frame, or a press of the
// primary mouse button where no touch began.
#pragma once

#include <vector>

#include "platform/math/vector.h"

namespace cubi {

// One entry per touch that began this frame, each at the first touch's position (a screen reads a new
// finger by where the first one lies); else the mouse position when its button went down; else empty.
std::vector<Vector2> PressesThisFrame();

// The primary pointer went down this frame: the mouse button or a touch that began.
bool PrimaryPressThisFrame(Vector2& at);

}  // namespace cubi
