// Class-level state of the challenge grid screen; the screen itself is selection/level_challenge_script.h.
#pragma once

namespace cubi {

class LevelChallengeScript {
  public:
    static constexpr int kRecordSlots = 501;

    static int RunStep;
    // Best time per challenge level index, 0 for none; refilled from the store each time the screen opens.
    static float RecordTime[kRecordSlots];
};

}  // namespace cubi
