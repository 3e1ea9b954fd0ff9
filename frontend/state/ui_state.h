// Texts and bar fill of the heads-up display, shared as class-level state.
#pragma once

#include <string>

namespace cubi {

class UI_Script {
  public:
    static std::string UiTextLevelStr;
    static std::string UiTextTilesStr;
    static std::string UiTextTimeStr;
    static std::string UiTextBestStr;
    static float ProgressBarVal;
};

}  // namespace cubi
