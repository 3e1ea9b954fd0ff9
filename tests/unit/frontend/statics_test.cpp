// Every shared static is registered under "Class.Field" with its initial value, and a reset restores it.
#include "platform/core/statics.h"

#include <gtest/gtest.h>

#include "frontend/menu_script.h"
#include "tests/unit/support/statics_setup.h"

namespace cubi {
namespace {

// Checks the by-name registry of shared statics from both sides: values read as text by name, and
// writes by name seen in the real C++ fields. Each test calls this first, because the reset also
// registers the names, so either test can run alone or in any order. Both then go through Statics,
// and the second ends with a reset that puts the fields back.
void RegisterOnce() {
    test::ResetGameStatics();
}

TEST(GameStatics, InitialValues) {
    RegisterOnce();
    // Values are compared as text whatever the field's type, so a bool reads "false" and a number
    // "0". Array elements are registered one by one with their index in the name.
    const std::pair<const char*, const char*> cases[] = {
        {"MenuScript.SelThemes", "0"},
        {"MenuScript.SelNewVer", "false"},
        {"MenuScript.SelLevel[0]", "0"},
        {"MenuScript.SelLevel[19]", "0"},
        {"MenuScript.SelStyle", "0"},
        {"MenuScript.SetChangeFlag", "false"},
        {"MenuScript.DefMaxLevelB", "100"},
        {"MenuScript.SelPageMaxC", "0"},
        {"StartScript.StartTimeOrg", "7"},
        {"StartScript.StartTime", "7"},
        {"StartScript.InterstitialShowFlag", "false"},
        {"StartScript.BannerViewCloseFlag", "false"},
        {"PlayScript.HintCount", "0"},
        {"PlayScript.ReshuffleCount", "0"},
        {"UI_Script.UiTextTilesStr", ""},
        {"UI_Script.ProgressBarVal", "0"},
        {"PlayHintLevelMess.StartFlag", "false"},
        {"LevelSingleScript.MaxLevelTab[2]", "70"},
        {"LevelSingleScript.MaxLevelNew[0]", "210"},
        {"LevelSingleScript.RecordCount[249]", "0"},
        {"LevelScript.MaxLevel[1]", "70"},
        {"LevelScript.MaxEveryLevel[0]", "25"},
        {"LevelScript.MaxEveryLevel[2]", "20"},
        {"LevelRandScript.MaxLevel[0]", "50"},
        {"LevelChallengeScript.RunStep", "0"},
        {"LevelChallengeScript.RecordTime[500]", "0"},
        {"PlayMode.Source", "0"},
        {"MakeCube.CardAmount", "0"},
        {"MakeCube.StartFlag", "false"},
        {"MakeCube.FinalFlag", "false"},
        {"MakeCube.BusyTime", "0"},
        {"MakeCube.RepTime", "0"},
        {"MakeCube.DefMaxX", "0"},
        {"MakeCube.FileTabDef0", ""},
    };
    for (auto [name, value] : cases) {
        // The optional tells an unregistered name from a registered string that is empty, such as
        // UI_Script.UiTextTilesStr.
        auto v = Statics::Read(name);
        ASSERT_TRUE(v.has_value()) << name << " is not registered";
        EXPECT_EQ(*v, value) << name;
    }
    // SelLevel has elements 0 to 19, so 20 is the first index that must not exist.
    EXPECT_FALSE(Statics::Has("MenuScript.SelLevel[20]"));
    // Falling back to an empty text makes a missing name fail in the same way as an empty value.
    EXPECT_FALSE(Statics::Read("StartScript.AD_BANNER_ID").value_or("").empty());
}

TEST(GameStatics, WritesReachTheFieldsAndResetRestores) {
    RegisterOnce();
    ASSERT_TRUE(Statics::Write("MenuScript.SelLevel[11]", "42"));
    // Reading the field itself, not the registry, shows that the name is bound to the variable the
    // game uses and to the right element.
    EXPECT_EQ(MenuScript::SelLevel[11], 42);
    ASSERT_TRUE(Statics::Write("MenuScript.SelNewVer", "true"));
    EXPECT_TRUE(MenuScript::SelNewVer);
    Statics::ResetAll();
    EXPECT_EQ(MenuScript::SelLevel[11], 0);
    EXPECT_FALSE(MenuScript::SelNewVer);
}

}  // namespace
}  // namespace cubi
