// The player's sound settings: mute and the three volumes, kept in the prefs under keys of their own
// and applied to the audio service.
#pragma once

#include "platform/audio/audio.h"

namespace cubi::SoundSettings {

inline constexpr const char* kMutedKey = "SoundMuted";  // 1 muted, missing or 0 not
inline constexpr const char* kMasterKey = "SoundMasterVolume";
inline constexpr const char* kEffectsKey = "SoundEffectsVolume";
inline constexpr const char* kMusicKey = "SoundMusicVolume";

// Reads the prefs into the audio service. A missing volume is full; a stored one is clamped to [0, 1].
void Load();
// Change, apply and save.
void SetMuted(bool muted);
void ToggleMute();
void SetVolume(AudioBus bus, float volume);
// Applies without saving, for a slider being dragged; Save() when it is let go.
void PreviewVolume(AudioBus bus, float volume);
void Save();

}  // namespace cubi::SoundSettings
