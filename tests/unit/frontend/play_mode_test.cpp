// Levels of the random set and the challenge ladder on the play scene: their record keys under the
// record rule, the ladder's unlock, and the screen each source returns to.
#include "frontend/play_mode.h"

#include <gtest/gtest.h>

#include "frontend/menu_script.h"
#include "platform/services/prefs.h"

namespace cubi {
namespace {

class PlayModeRecords : public ::testing::Test {
  protected:
    void SetUp() override { Prefs::UseMemoryOnly(); }
    void TearDown() override { PlayMode::Source = PlayMode::kThemes; }
};

TEST_F(PlayModeRecords, RandomSetKeepsTimeAndCountUnderItsOwnKeys) {
    PlayMode::Source = PlayMode::kRandomSet;
    EXPECT_EQ(WriteLevelSetRecord(7, 4.9f), RecordResult::kTooFast);
    EXPECT_EQ(Prefs::GetInt("RecordCountC0_7"), 0);
    EXPECT_EQ(WriteLevelSetRecord(7, 80.0f), RecordResult::kNewBest);
    EXPECT_EQ(WriteLevelSetRecord(7, 90.0f), RecordResult::kCounted);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("RecordTimeC0_7"), 80.0f);
    EXPECT_EQ(Prefs::GetInt("RecordCountC0_7"), 2);
    EXPECT_FLOAT_EQ(ReadLevelSetBestTime(7), 80.0f);
    // The themes' keys of the same index are untouched.
    EXPECT_FALSE(Prefs::HasKey("RecordTime0_7"));
    EXPECT_FALSE(Prefs::HasKey("RunMaxLevelB"));
}

TEST_F(PlayModeRecords, ChallengeKeepsBestTimesAndUnlocksTheNextLevelOnly) {
    PlayMode::Source = PlayMode::kChallenge;
    struct Case {
        int stored, level;
        float seconds;
        int unlocked;
    };
    const Case cases[] = {
        {0, 0, 30.0f, 1},                    // the first level opens the second
        {5, 2, 30.0f, 5},                    // replaying an earlier level never locks later ones
        {5, 5, 30.0f, 6},  {5, 5, 3.0f, 6},  // too fast for a record, yet finished
        {-4, 0, 30.0f, 1},                   // a broken stored value is raised like a missing one
    };
    for (const Case& c : cases) {
        Prefs::DeleteAll();
        Prefs::SetInt("RunMaxLevelB", c.stored);
        WriteLevelSetRecord(c.level, c.seconds);
        EXPECT_EQ(Prefs::GetInt("RunMaxLevelB"), c.unlocked) << c.stored << "/" << c.level;
        const std::string key = "RecordTimeB_" + std::to_string(c.level);
        EXPECT_FLOAT_EQ(Prefs::GetFloat(key), c.seconds >= 5.0f ? c.seconds : 0.0f);
        EXPECT_FALSE(Prefs::HasKey("RecordCountB_" + std::to_string(c.level)));
    }
}

TEST_F(PlayModeRecords, EachSourceHasItsLevelMessageAndWayBack) {
    MenuScript::SelLevelB = 42;
    MenuScript::SelLevelC = 17;
    struct Case {
        int source;
        bool set;
        int level;
        const char* message;
        const char* back;
    };
    const Case cases[] = {
        {PlayMode::kThemes, false, 0, "", "LevelSingle"},
        {PlayMode::kThemedPages, false, 0, "", "LevelThemed"},
        {PlayMode::kRandomSet, true, 17, "StartRandom", "LevelRandom"},
        {PlayMode::kChallenge, true, 42, "StartChallenge", "LevelChallenge"},
        {77, false, 0, "", "LevelSingle"},
    };
    for (const Case& c : cases) {
        PlayMode::Source = c.source;
        EXPECT_EQ(PlaysLevelSet(), c.set) << c.source;
        EXPECT_EQ(PlayReturnScene(), c.back) << c.source;
        if (c.set) {
            EXPECT_EQ(LevelSetIndex(), c.level);
            EXPECT_EQ(LevelSetStartMessage(), c.message);
        }
    }
}

}  // namespace
}  // namespace cubi
