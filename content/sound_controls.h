// Sound controls that several scenes show: the mute button.
#pragma once

#include <string>

#include "platform/math/vector.h"

namespace cubi {

class Object;
class World;

// A square mute button "MuteButton" under parent, placed like any canvas element (anchor, size, offset
// and pivot in canvas units). It toggles mute itself and shows whether sound is on.
Object* AddMuteButton(World& w, Object* parent, Vector2 anchor, Vector2 size, Vector2 offset, Vector2 pivot);

}  // namespace cubi
