// The first scene's only controller: waits a tenth of a second, so the first picture is on screen
// before anything heavy starts, then loads the start scene.
#pragma once

#include "platform/core/behaviour.h"

namespace cubi {

class StartAttScript : public Behaviour {
  public:
    float StartTime = 1.0f;  // countdown in seconds; set to 0.1 before the first frame

    void Start() override;
    void Update() override;
};

}  // namespace cubi
