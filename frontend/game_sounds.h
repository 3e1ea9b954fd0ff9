// The game's sounds by the moment they belong to, and the names of the files they are made from.
#pragma once

#include <string>
#include <vector>

namespace cubi {

enum class Sfx {
    Tap,        // a tap on the board that changes nothing (the selected tile again)
    Select,     // a tile selected
    Blocked,    // a tile that cannot be taken
    Match,      // a pair matched
    Sparkle,    // the matched tiles vanish
    Reshuffle,  // the tiles glide to new cells
    Hint,       // a hint shows
    Click,      // a button pressed
    PageTurn,   // a level page turned
    Clear,      // a level cleared
    NewRecord,  // a best time beaten
};

const char* SfxName(Sfx sfx);
void PlaySfx(Sfx sfx);

// The one calm loop under the menus and play.
inline constexpr const char* kMusicLoop = "calm_loop";

// Every sound file the game loads: the effects and the music.
std::vector<std::string> GameSoundNames();

}  // namespace cubi
