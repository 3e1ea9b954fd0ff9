// The statics registry entries of the front end's shared state and the level tables; the board and
// the selection screens register their own, and content/game_statics.cpp calls them all. Float arrays (the
// record lists of the selection screens) and object references have no registry form and are left out;
// everything else is here.
#include "frontend/game_statics.h"

#include "frontend/menu_script.h"
#include "frontend/play_mode.h"
#include "frontend/start_script.h"
#include "frontend/state/level_challenge_state.h"
#include "frontend/state/level_rand_state.h"
#include "frontend/state/play_hint_level_mess_state.h"
#include "frontend/state/play_state.h"
#include "frontend/state/ui_state.h"
#include "levels/level_tables.h"
#include "platform/core/statics.h"

namespace cubi {

// Passes the address of each static together with a name typed by hand. Renaming a field does not
// change its string, so scripts keep working under the old name until the string is edited too,
// and then they must follow.
void RegisterFrontendStatics() {
    using S = Statics;
    S::Register("MenuScript.SelThemes", &MenuScript::SelThemes);
    S::Register("MenuScript.SelNewVer", &MenuScript::SelNewVer);
    // An array entry also passes its number of elements, here from the class's own constant, while
    // the single values need only an address.
    S::RegisterArray("MenuScript.SelLevel", MenuScript::SelLevel, MenuScript::kSelLevelCount);
    S::Register("MenuScript.SelPage", &MenuScript::SelPage);
    S::Register("MenuScript.SelPageMax", &MenuScript::SelPageMax);
    S::Register("MenuScript.SelStyle", &MenuScript::SelStyle);
    S::Register("MenuScript.SetChangeFlag", &MenuScript::SetChangeFlag);
    S::Register("MenuScript.RunStep", &MenuScript::RunStep);
    S::Register("MenuScript.DefMaxLevelB", &MenuScript::DefMaxLevelB);
    // SelPage, SelPageB and SelPageC are separate statics with entries of their own; writing one
    // through the registry leaves the other two as they were.
    S::Register("MenuScript.SelPageB", &MenuScript::SelPageB);
    S::Register("MenuScript.SelLevelB", &MenuScript::SelLevelB);
    S::Register("MenuScript.RunMaxSubLevelB", &MenuScript::RunMaxSubLevelB);
    S::Register("MenuScript.SelPageC", &MenuScript::SelPageC);
    S::Register("MenuScript.SelLevelC", &MenuScript::SelLevelC);
    S::Register("MenuScript.SelPageMaxC", &MenuScript::SelPageMaxC);

    S::Register("StartScript.AD_BANNER_ID", &StartScript::AD_BANNER_ID);
    S::Register("StartScript.AD_INTER_ID", &StartScript::AD_INTER_ID);
    S::Register("StartScript.AD_OPEN_ID", &StartScript::AD_OPEN_ID);
    S::Register("StartScript.APP_ID", &StartScript::APP_ID);
    S::Register("StartScript.StartTimeOrg", &StartScript::StartTimeOrg);
    S::Register("StartScript.StartTime", &StartScript::StartTime);
    // BuildCanvas in the start scene reads this flag once to choose the title picture, so a script
    // that wants the other title has to write it before the canvas is built.
    S::Register("StartScript.LangZhFlag", &StartScript::LangZhFlag);
    S::Register("StartScript.PrivacyButtonFlag", &StartScript::PrivacyButtonFlag);
    S::Register("StartScript.CallShowPrivacyFlag", &StartScript::CallShowPrivacyFlag);
    S::Register("StartScript.BannerViewReloadFlag", &StartScript::BannerViewReloadFlag);
    S::Register("StartScript.BannerViewCloseFlag", &StartScript::BannerViewCloseFlag);
    S::Register("StartScript.InterstitialShowFlag", &StartScript::InterstitialShowFlag);
    S::Register("StartScript.InterstitialReloadFlag", &StartScript::InterstitialReloadFlag);

    S::Register("PlayScript.HintCount", &PlayScript::HintCount);
    S::Register("PlayScript.ReshuffleCount", &PlayScript::ReshuffleCount);

    // The names keep the underscore of the class, UI_Script, and a script has to spell them the
    // same way.
    S::Register("UI_Script.UiTextLevelStr", &UI_Script::UiTextLevelStr);
    S::Register("UI_Script.UiTextTilesStr", &UI_Script::UiTextTilesStr);
    S::Register("UI_Script.UiTextTimeStr", &UI_Script::UiTextTimeStr);
    S::Register("UI_Script.UiTextBestStr", &UI_Script::UiTextBestStr);
    S::Register("UI_Script.ProgressBarVal", &UI_Script::ProgressBarVal);

    S::Register("PlayHintLevelMess.StartFlag", &PlayHintLevelMess::StartFlag);
    S::Register("PlayHintLevelMess.String", &PlayHintLevelMess::String);

    // The 3 here and on the next line is written out, not taken from a constant. It must not
    // exceed the declared length of either array, or the registry would reach past the end.
    S::RegisterArray("LevelScript.MaxLevel", LevelScript::MaxLevel, 3);
    S::RegisterArray("LevelScript.MaxEveryLevel", LevelScript::MaxEveryLevel, 3);
    // MenuScript, LevelRandScript and LevelChallengeScript register a RunStep as well; the class
    // prefix is what keeps the four entries apart.
    S::Register("LevelScript.RunStep", &LevelScript::RunStep);
    S::RegisterArray("LevelScript.RecordCount", LevelScript::RecordCount, LevelScript::kRecordSlots);
    S::RegisterArray("LevelScript.RecordTime", LevelScript::RecordTime, LevelScript::kRecordSlots);

    // Registered as an array of one element, not as a single value, because the field is an array
    // like its LevelScript namesake.
    S::RegisterArray("LevelRandScript.MaxLevel", LevelRandScript::MaxLevel, 1);
    S::Register("LevelRandScript.RunStep", &LevelRandScript::RunStep);
    S::RegisterArray("LevelRandScript.RecordCount", LevelRandScript::RecordCount,
                     LevelRandScript::kRecordSlots);
    S::RegisterArray("LevelRandScript.RecordTime", LevelRandScript::RecordTime,
                     LevelRandScript::kRecordSlots);

    S::Register("LevelChallengeScript.RunStep", &LevelChallengeScript::RunStep);
    S::RegisterArray("LevelChallengeScript.RecordTime", LevelChallengeScript::RecordTime,
                     LevelChallengeScript::kRecordSlots);

    // StatsLevelOf branches on this value. A script that sets it to kChallenge makes later lookups
    // name a challenge level, whatever theme is passed in.
    S::Register("PlayMode.Source", &PlayMode::Source);
}

}  // namespace cubi
