// The mute button.
#include "frontend/mute_button.h"

#include <string>

#include "frontend/sound_settings.h"
#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/ui/widgets.h"

namespace cubi {

// Keeps a button's pictures in step with the global mute state, which is polled each frame because
// it can change without this button being pressed.
MuteButton::MuteButton() {
    OnMessage("OnButtonMute", [this] { OnButtonMute(); });
}

void MuteButton::Start() {
    ShowState();
}

void MuteButton::Update() {
    ShowState();
}

void MuteButton::OnButtonMute() {
    SoundSettings::ToggleMute();
    ShowState();
}

void MuteButton::ShowState() {
    const int muted = Audio::Muted() ? 1 : 0;
    // The initial -1 matches neither 0 nor 1, so the first call sets the pictures; later calls
    // stop here until the state flips.
    if (muted == shown_) return;
    shown_ = muted;
    const std::string picture = muted ? kMutedPicture : kSoundOnPicture;
    if (Button* b = owner()->Get<Button>()) {
        b->normalSprite = picture + "_normal";
        b->pressedSprite = picture + "_pressed";
        b->disabledSprite = picture + "_disabled";
    }
    if (Image* img = owner()->Get<Image>()) img->sprite = picture + "_normal";
}

}  // namespace cubi
