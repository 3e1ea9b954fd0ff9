// A ray: origin and unit direction.
#pragma once

#include "platform/math/vector.h"

namespace cubi {

struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace cubi
