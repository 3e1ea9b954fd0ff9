// Spins its object slowly about its own backward axis.
#pragma once

#include "platform/core/behaviour.h"

namespace cubi {

class SelfRotate : public Behaviour {
  public:
    void Update() override;
};

}  // namespace cubi
