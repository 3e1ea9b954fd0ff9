// Pieces the challenge, random and themed page scenes share: their resources (titles, the random
// marker, ball frames, locks and digits), the orthographic camera their touches are read through, the
// light their miniatures are lit by, the mute button's corner, and quads of plain scene decoration.
#pragma once

#include <string>

#include "platform/math/vector.h"

namespace cubi {

class Object;
class World;

void RegisterModeResources();
// The scene's main camera: orthographic, looking along +z at the screen's plane from z = -10.
Object* AddModeMainCamera(World& w, Vector2 centre, float orthographicSize);
void AddModeLight(World& w);
// A canvas holding only the mute button, in the top right corner as on the other screens.
void AddModeSoundCorner(World& w);
// An unlit, transparent picture quad with no collider, for backgrounds the screens do not touch.
Object* AddModeQuad(World& w, const std::string& name, const std::string& texture, Vector3 at, Vector2 size);

}  // namespace cubi
