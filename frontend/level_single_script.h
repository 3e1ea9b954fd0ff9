// Class-level state of the level page screen: level counts per theme and the records of the theme on
// screen.
#pragma once

namespace cubi {

class LevelSingleScript {
  public:
    static constexpr int kRecordSlots = 250;

    static int MaxLevelTab[3];  // levels per classic theme
    static int MaxLevelNew[3];  // levels per new theme, indexed by theme - 10
    static int RunStep;
    static float RecordTime[kRecordSlots];
    static int RecordCount[kRecordSlots];
};

}  // namespace cubi
