// Effect names and the list of sound files.
#include "frontend/game_sounds.h"

#include "platform/audio/audio.h"

namespace cubi {
namespace {

// Indexed by the enum's value, so the order must match Sfx: PageTurn is 8 and finds "page". A new
// effect needs an entry in both.
constexpr const char* kNames[] = {"tap",  "select", "blocked", "match", "sparkle", "reshuffle",
                                  "hint", "click",  "page",    "clear", "record"};

}  // namespace

const char* SfxName(Sfx sfx) {
    return kNames[static_cast<int>(sfx)];
}

void PlaySfx(Sfx sfx) {
    Audio::PlayEffect(SfxName(sfx));
}

std::vector<std::string> GameSoundNames() {
    // The eleven effects come first, then the music loop, twelve names in all.
    std::vector<std::string> names(std::begin(kNames), std::end(kNames));
    names.emplace_back(kMusicLoop);
    return names;
}

}  // namespace cubi
