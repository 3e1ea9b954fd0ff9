// Mapping of the play scene's source to level indices, start messages, record keys and the way back.
#include "frontend/play_mode.h"

#include "frontend/menu_script.h"
#include "platform/services/prefs.h"

namespace cubi {

// Turns the one shared Source value into what the play scene needs for a level: its index, start
// message, record keys and the scene to go back to. Source has to be set before these functions
// are called, since each reads it afresh. The level-set functions test only for kChallenge and
// treat every other value as the random set, so ask PlaysLevelSet first.
int PlayMode::Source = PlayMode::kThemes;

bool PlaysLevelSet() {
    return PlayMode::Source == PlayMode::kRandomSet || PlayMode::Source == PlayMode::kChallenge;
}

int LevelSetIndex() {
    return PlayMode::Source == PlayMode::kChallenge ? MenuScript::SelLevelB : MenuScript::SelLevelC;
}

std::string LevelSetStartMessage() {
    return PlayMode::Source == PlayMode::kChallenge ? "StartChallenge" : "StartRandom";
}

float ReadLevelSetBestTime(int levelIndex) {
    const std::string key =
        PlayMode::Source == PlayMode::kChallenge ? RecordTimeBKey(levelIndex) : RecordTimeCKey(levelIndex);
    return Prefs::GetFloat(key);
}

RecordResult WriteLevelSetRecord(int levelIndex, float seconds) {
    if (PlayMode::Source != PlayMode::kChallenge)
        return WriteRecordUnder(RecordTimeCKey(levelIndex), RecordCountCKey(levelIndex), seconds);
    // The stored value only rises: finishing index 4 stores 5, and replaying index 2 later leaves
    // it at 5. It is saved here because WriteRecordUnder returns without saving when the time is
    // too short.
    if (Prefs::GetInt(kRunMaxLevelBKey) < levelIndex + 1) {
        Prefs::SetInt(kRunMaxLevelBKey, levelIndex + 1);
        Prefs::Save();
    }
    // The ladder keeps best times only.
    return WriteRecordUnder(RecordTimeBKey(levelIndex), "", seconds);
}

std::string PlayReturnScene() {
    switch (PlayMode::Source) {
        case PlayMode::kThemedPages:
            return "LevelThemed";
        case PlayMode::kRandomSet:
            return "LevelRandom";
        case PlayMode::kChallenge:
            return "LevelChallenge";
        default:
            return "LevelSingle";
    }
}

}  // namespace cubi
