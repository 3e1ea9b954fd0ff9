// Dresses marker objects of a screen with that screen's own look. Several screens place markers from
// the same resources ("Level/pblv_left" and the like) at positions and touch areas of their own; one
// screen draws them as plain plates under canvas buttons, another as the arrows the player taps. Each
// scene lists here, by instance name, the picture, size and collider its markers wear, and whatever
// the screen creates is dressed in the frame it appears, before it is drawn.
#pragma once

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/math/vector.h"

namespace cubi {

class MarkerLook : public Behaviour {
  public:
    struct Look {
        std::string instanceName;  // "pblv_left(Clone)"
        std::string texture;
        Vector2 size;          // quad size in world units
        bool collider = true;  // for screens that hit their markers with a ray
    };
    std::vector<Look> looks;

    void LateUpdate() override;
};

}  // namespace cubi
