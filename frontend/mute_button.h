// A button that mutes and unmutes all sound. It shows the state it is in, whichever way that state
// was reached (the button, the M key, a saved setting).
#pragma once

#include "platform/core/behaviour.h"

namespace cubi {

class MuteButton : public Behaviour {
  public:
    // Pictures "<Btn>_normal", "_pressed", "_disabled" for sound on and for muted.
    static constexpr const char* kSoundOnPicture = "BtnSound";
    static constexpr const char* kMutedPicture = "BtnMuted";

    MuteButton();
    void Start() override;
    void Update() override;
    void OnButtonMute();

  private:
    void ShowState();
    int shown_ = -1;  // 1 muted, 0 sound on, -1 nothing shown yet
};

}  // namespace cubi
