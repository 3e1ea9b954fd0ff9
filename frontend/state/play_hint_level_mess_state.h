// Request and text of the level message.
#pragma once

#include <string>

namespace cubi {

class PlayHintLevelMess {
  public:
    static bool StartFlag;
    static std::string String;  // empty stands for "no text"
};

}  // namespace cubi
