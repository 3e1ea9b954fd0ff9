// The level page's shared state: its initial values and its statics registry entries. The challenge
// and random screens keep theirs in the front end, since the menu reads them.
#include "selection/selection_statics.h"

#include "platform/core/statics.h"
#include "selection/level_single_script.h"

namespace cubi {

int LevelSingleScript::MaxLevelTab[3] = {70, 70, 70};
int LevelSingleScript::MaxLevelNew[3] = {210, 210, 210};
int LevelSingleScript::RunStep = 0;
float LevelSingleScript::RecordTime[LevelSingleScript::kRecordSlots] = {};
int LevelSingleScript::RecordCount[LevelSingleScript::kRecordSlots] = {};

void RegisterSelectionStatics() {
    using S = Statics;
    S::RegisterArray("LevelSingleScript.MaxLevelTab", LevelSingleScript::MaxLevelTab, 3);
    S::RegisterArray("LevelSingleScript.MaxLevelNew", LevelSingleScript::MaxLevelNew, 3);
    S::Register("LevelSingleScript.RunStep", &LevelSingleScript::RunStep);
    S::RegisterArray("LevelSingleScript.RecordCount", LevelSingleScript::RecordCount,
                     LevelSingleScript::kRecordSlots);
    S::RegisterArray("LevelSingleScript.RecordTime", LevelSingleScript::RecordTime,
                     LevelSingleScript::kRecordSlots);
}

}  // namespace cubi
