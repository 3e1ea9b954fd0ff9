// Where the level on the play scene came from. The six themes play MenuScript.SelLevel of their theme
// and keep their records by theme; the random set and the challenge ladder have their own layout
// tables, level indices and record keys, and each of the selection screens wants the player back when
// the level is left. Scenes pass no arguments, so the choice lives in a static like the rest.
#pragma once

#include <string>

#include "frontend/records.h"

namespace cubi {

class PlayMode {
  public:
    enum : int {
        kThemes = 0,       // the level page screen of a theme
        kThemedPages = 1,  // the themed page screen: a theme's level, but back to that screen
        kRandomSet = 2,    // a level of the random set (MenuScript.SelLevelC)
        kChallenge = 3,    // a level of the challenge ladder (MenuScript.SelLevelB)
    };
    static int Source;  // one of the above; anything else is taken as kThemes
};

// The random set and the challenge ladder: levels with their own tables and records.
bool PlaysLevelSet();
// Level index within the set, and the message that starts it on the board.
int LevelSetIndex();
std::string LevelSetStartMessage();
// Stored best time of a set level, 0 when none.
float ReadLevelSetBestTime(int levelIndex);
// The record rule over the set's keys. A finished challenge level also unlocks the next one, however
// fast it was finished.
RecordResult WriteLevelSetRecord(int levelIndex, float seconds);
// Scene the play scene returns to when the level is left.
std::string PlayReturnScene();

}  // namespace cubi
