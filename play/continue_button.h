// The menu's "CONTINUE LEVEL N" button: shown only while a level in progress is saved, and pressing it
// plays that level on from where it was left.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace cubi::play {

class ContinueButton : public Behaviour {
  public:
    ContinueButton();
    void Start() override;
    void OnButtonContinue();

    ObjectRef caption;  // the label that names the level
};

}  // namespace cubi::play
