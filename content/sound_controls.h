// Sound controls that several scenes show: the mute button, and the sound settings panel with a
// volume slider for all sound, the effects and the music, opened by a button of its own.
#pragma once

#include <string>

#include "platform/math/vector.h"

namespace cubi {

class Object;
class World;

// A square mute button "MuteButton" under parent, placed like any canvas element (anchor, size, offset
// and pivot in canvas units). It toggles mute itself and shows whether sound is on.
Object* AddMuteButton(World& w, Object* parent, Vector2 anchor, Vector2 size, Vector2 offset, Vector2 pivot);

// The button "SettingsButton", placed like the mute button; and the panel "SoundSettings" covering
// parent, hidden until openButton is pressed, with the sliders "MasterSlider", "EffectsSlider" and
// "MusicSlider" and a "CloseButton". Add the panel last, so it covers everything while shown.
Object* AddSettingsButton(World& w, Object* parent, Vector2 anchor, Vector2 size, Vector2 offset,
                          Vector2 pivot);
Object* AddSoundSettingsPanel(World& w, Object* parent, Object* openButton);

}  // namespace cubi
