// The list of sounds. Effects are mono at 44.1 kHz; the music loop is mono at 22.05 kHz, which keeps a
// minute of it under 3 MB once decoded and loses nothing a soft pad needs.
#include "tools/sfxgen/catalogue.h"

namespace sfxgen {

const std::vector<Sound>& Catalogue() {
    static const std::vector<Sound> sounds = {
        {"tap", 44100, false, RenderTap},         {"select", 44100, false, RenderSelect},
        {"blocked", 44100, false, RenderBlocked}, {"match", 44100, false, RenderMatch},
        {"sparkle", 44100, false, RenderSparkle}, {"reshuffle", 44100, false, RenderReshuffle},
        {"hint", 44100, false, RenderHint},       {"click", 44100, false, RenderClick},
        {"page", 44100, false, RenderPageTurn},   {"clear", 44100, false, RenderClear},
        {"record", 44100, false, RenderRecord},   {"calm_loop", 22050, true, RenderCalmLoop},
    };
    return sounds;
}

const Sound* FindSound(const std::string& name) {
    for (const Sound& s : Catalogue())
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace sfxgen
