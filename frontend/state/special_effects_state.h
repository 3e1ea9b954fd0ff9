// The live particle-effect object of the play scene, once created.
#pragma once

#include "platform/core/handle.h"

namespace cubi {

class SpecialEffectsScript {
  public:
    static ObjectRef Instance;  // reads as null once the object is gone
};

}  // namespace cubi
