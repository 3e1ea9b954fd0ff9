// Definitions and initial values of the class-level state shared between scenes. Each class is declared
// in its own header so the behaviour of its scene can be added to it later; the values live here so one
// file shows every initial value at a glance.
#include "frontend/menu_script.h"
#include "frontend/start_script.h"
#include "frontend/state/level_challenge_state.h"
#include "frontend/state/level_rand_state.h"
#include "frontend/state/play_hint_level_mess_state.h"
#include "frontend/state/play_state.h"
#include "frontend/state/special_effects_state.h"
#include "frontend/state/ui_state.h"

// Ad unit and application identifiers are build settings; these defaults name the offline stand-in.
#ifndef CUBI_AD_BANNER_ID
#define CUBI_AD_BANNER_ID "cubitaire-banner"
#endif
#ifndef CUBI_AD_INTER_ID
#define CUBI_AD_INTER_ID "cubitaire-interstitial"
#endif
#ifndef CUBI_AD_OPEN_ID
#define CUBI_AD_OPEN_ID "cubitaire-app-open"
#endif
#ifndef CUBI_APP_ID
#define CUBI_APP_ID "cubitaire-app"
#endif

namespace cubi {

int MenuScript::SelThemes = 0;
bool MenuScript::SelNewVer = false;
int MenuScript::SelLevel[MenuScript::kSelLevelCount] = {};
int MenuScript::SelPage = 0;
int MenuScript::SelPageMax = 0;
int MenuScript::SelStyle = 0;
bool MenuScript::SetChangeFlag = false;
int MenuScript::RunStep = 0;
int MenuScript::DefMaxLevelB = 100;
int MenuScript::SelPageB = 0;
int MenuScript::SelLevelB = 0;
int MenuScript::RunMaxSubLevelB = 0;
int MenuScript::SelPageC = 0;
int MenuScript::SelLevelC = 0;
int MenuScript::SelPageMaxC = 0;

std::string StartScript::AD_BANNER_ID = CUBI_AD_BANNER_ID;
std::string StartScript::AD_INTER_ID = CUBI_AD_INTER_ID;
std::string StartScript::AD_OPEN_ID = CUBI_AD_OPEN_ID;
std::string StartScript::APP_ID = CUBI_APP_ID;
float StartScript::StartTimeOrg = 7.0f;
float StartScript::StartTime = 7.0f;
bool StartScript::LangZhFlag = false;
bool StartScript::PrivacyButtonFlag = false;
bool StartScript::CallShowPrivacyFlag = false;
bool StartScript::BannerViewReloadFlag = false;
bool StartScript::BannerViewCloseFlag = false;
bool StartScript::InterstitialShowFlag = false;
bool StartScript::InterstitialReloadFlag = false;

int PlayScript::HintCount = 0;
int PlayScript::ReshuffleCount = 0;

std::string UI_Script::UiTextLevelStr;
std::string UI_Script::UiTextTilesStr;
std::string UI_Script::UiTextTimeStr;
std::string UI_Script::UiTextBestStr;
float UI_Script::ProgressBarVal = 0.0f;

bool PlayHintLevelMess::StartFlag = false;
std::string PlayHintLevelMess::String;

ObjectRef SpecialEffectsScript::Instance;

int LevelRandScript::MaxLevel[1] = {50};
int LevelRandScript::RunStep = 0;
float LevelRandScript::RecordTime[LevelRandScript::kRecordSlots] = {};
int LevelRandScript::RecordCount[LevelRandScript::kRecordSlots] = {};

int LevelChallengeScript::RunStep = 0;
float LevelChallengeScript::RecordTime[LevelChallengeScript::kRecordSlots] = {};

}  // namespace cubi
