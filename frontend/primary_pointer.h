// The primary pointer's press as the selection screens read it: the mouse button, or a new touch on a
// touch screen, went down in this frame.
#pragma once

#include "platform/math/vector.h"

namespace cubi {

// True when the press happened this frame; at receives its screen position.
bool PrimaryPointerWentDown(Vector2& at);

}  // namespace cubi
