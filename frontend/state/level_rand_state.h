// Class-level state of the random-level screen; the screen itself is selection/level_rand_script.h.
#pragma once

namespace cubi {

class LevelRandScript {
  public:
    static constexpr int kRecordSlots = 250;

    static int MaxLevel[1];
    static int RunStep;
    static float RecordTime[kRecordSlots];
    static int RecordCount[kRecordSlots];
};

}  // namespace cubi
