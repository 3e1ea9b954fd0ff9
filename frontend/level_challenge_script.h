// Class-level state of the challenge grid screen.
#pragma once

#include <vector>

namespace cubi {

class LevelChallengeScript {
  public:
    static constexpr int kRecordSlots = 501;

    static int RunStep;
    static std::vector<float> RecordTime;  // empty until the screen creates it with kRecordSlots entries
};

}  // namespace cubi
