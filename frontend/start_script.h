// Start-up and advertising state of the start controller. The request flags are raised by other scenes
// and cleared by the controller when it takes them up.
#pragma once

#include <string>

namespace cubi {

class StartScript {
  public:
    static std::string AD_BANNER_ID;
    static std::string AD_INTER_ID;
    static std::string AD_OPEN_ID;
    static std::string APP_ID;
    static float StartTimeOrg;  // full length of the start-up wait, seconds
    static float StartTime;     // remaining start-up wait; "Menu" loads at 0 or below
    static bool LangZhFlag;
    static bool PrivacyButtonFlag;
    static bool CallShowPrivacyFlag;
    static bool BannerViewReloadFlag;
    static bool BannerViewCloseFlag;
    static bool InterstitialShowFlag;
    static bool InterstitialReloadFlag;
};

}  // namespace cubi
