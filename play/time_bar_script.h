// A bar that fills from empty to full as the start scene counts its start-up wait down.
#pragma once

#include "platform/core/behaviour.h"

namespace cubi {

class TimeBarScript : public Behaviour {
  public:
    float TimeBarRunTime = 0.0f;

    void Update() override;
    // Fills the bar over 7 s of accumulated time; true once it is (nearly) full.
    bool UpdateData(float dt);

  private:
    void SetFill(float x);
};

}  // namespace cubi
