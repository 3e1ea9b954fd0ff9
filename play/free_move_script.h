// Glides its object to a set position after a short wait.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/math/vector.h"

namespace cubi {

class FreeMoveScript : public Behaviour {
  public:
    Vector3 NewPosition;
    float MoveTime = 0.0f;  // wait before moving

    void Update() override;
};

}  // namespace cubi
