// A path attached to a scene object. The path answers in world space from an origin; nothing in the
// engine moves paths by themselves, so users call Sync() before asking, which follows the object.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/services/path.h"

namespace cubi {

class PathComponent : public Component {
  public:
    Path path;

    // Moves the path's origin to the object's world position. Only a real move notifies the path's
    // subscribers, so calling it every frame costs nothing and reports nothing.
    void Sync() {
        if (!owner()) return;
        const Vector3 p = owner()->position();
        if (!(p == path.Origin())) path.SetOrigin(p);
    }
};

}  // namespace cubi
