// Sound settings in the prefs.
#include "frontend/sound_settings.h"

#include <cmath>

#include "platform/services/prefs.h"

namespace cubi::SoundSettings {
namespace {

// A value outside the three cases also ends at the master key, so a caller gets a usable key on
// each path.
const char* KeyOf(AudioBus bus) {
    switch (bus) {
        case AudioBus::Effects:
            return kEffectsKey;
        case AudioBus::Music:
            return kMusicKey;
        case AudioBus::Master:
            break;
    }
    return kMasterKey;
}

float Sanitised(float v) {
    // A hand-edited or damaged value must not silence or blow up the mix: NaN is full volume.
    if (!std::isfinite(v)) return 1.0f;
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

}  // namespace

void Load() {
    for (AudioBus bus : {AudioBus::Master, AudioBus::Effects, AudioBus::Music})
        Audio::SetVolume(bus, Sanitised(Prefs::GetFloat(KeyOf(bus), 1.0f)));
    Audio::SetMuted(Prefs::GetInt(kMutedKey) != 0);
}

void SetMuted(bool muted) {
    Audio::SetMuted(muted);
    Prefs::SetInt(kMutedKey, muted ? 1 : 0);
    Prefs::Save();
}

void ToggleMute() {
    SetMuted(!Audio::Muted());
}

void PreviewVolume(AudioBus bus, float volume) {
    Audio::SetVolume(bus, Sanitised(volume));
}

void SetVolume(AudioBus bus, float volume) {
    PreviewVolume(bus, volume);
    Save();
}

// Writes back what the audio service holds now for the three buses and the mute, not just the bus
// last changed, so a volume previewed earlier on another bus is stored too.
void Save() {
    for (AudioBus bus : {AudioBus::Master, AudioBus::Effects, AudioBus::Music})
        Prefs::SetFloat(KeyOf(bus), Audio::Volume(bus));
    Prefs::SetInt(kMutedKey, Audio::Muted() ? 1 : 0);
    Prefs::Save();
}

}  // namespace cubi::SoundSettings
