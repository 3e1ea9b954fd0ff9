// Pieces the selection scenes share: the challenge, random and themed page scenes' resources (titles,
// the random marker, ball frames, locks and digits), the orthographic camera their touches are read
// through, the light their miniatures are lit by, the mute button's corner, quads of plain scene
// decoration; and the picture quads, preview camera and canvas the page scenes build on.
#pragma once

#include <string>

#include "platform/math/vector.h"

namespace cubi {

class Object;
class World;
class Label;

void RegisterModeResources();
// Registers path as an unlit, transparent picture quad of the given size named after the path's last
// part, with a unit collider when rays must find it.
void RegisterQuad(const std::string& path, Vector2 size, bool collider);
// The preview camera "L1 Camera" drawing its miniature around "PreviewTarget" into viewport (a fraction
// of the screen) over the main camera's picture.
Object* AddPreviewCamera(World& w, Rect viewport);
// The canvas of a preview page: a panel over the whole screen with the level message "Message" on a
// plate at the top. Returns the panel; message receives the label.
Object* AddPagePanel(World& w, Label*& message);
// The preview page's mute button in the panel's top right corner and the tap hint at its foot.
void AddPageMuteAndHint(World& w, Object* panel);
// The scene's main camera: orthographic, looking along +z at the screen's plane from z = -10.
Object* AddModeMainCamera(World& w, Vector2 centre, float orthographicSize);
void AddModeLight(World& w);
// A canvas holding only the mute button, in the top right corner as on the other screens.
void AddModeSoundCorner(World& w);
// An unlit, transparent picture quad with no collider, for backgrounds the screens do not touch.
Object* AddModeQuad(World& w, const std::string& name, const std::string& texture, Vector3 at, Vector2 size);

}  // namespace cubi
