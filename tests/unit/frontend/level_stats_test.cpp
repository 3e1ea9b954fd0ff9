// Statistics keys and rules: which level a play counts for, the names the panel shows, adding up with a
// cap, the fastest clear kept, and stored values that cannot be shown read as none.
#include "frontend/level_stats.h"

#include <gtest/gtest.h>

#include "frontend/menu_script.h"
#include "frontend/play_mode.h"
#include "platform/services/prefs.h"

namespace cubi {
namespace {

struct LevelStatsTest : ::testing::Test {
    void SetUp() override {
        Prefs::UseMemoryOnly();
        Prefs::DeleteAll();
        PlayMode::Source = PlayMode::kThemes;
    }
    void TearDown() override {
        PlayMode::Source = PlayMode::kThemes;
        MenuScript::SelLevelB = 0;
        MenuScript::SelLevelC = 0;
    }
};

TEST_F(LevelStatsTest, PlaysCountForTheRecordSlotOrTheSetLevel) {
    const struct {
        int source, theme, index;
        const char* key;
        const char* title;
    } cases[] = {
        {PlayMode::kThemes, 0, 3, "T0_3", "Level 4"},
        {PlayMode::kThemes, 10, 75, "T1_5", "Level 76"},  // the long new theme shares the classic slots
        {PlayMode::kThemes, 10, 140, "T2_0", "Level 141"},
        {PlayMode::kThemes, 11, 0, "T11_0", "Level 211"},
        {PlayMode::kThemedPages, 12, 3, "T12_3", "Level 424"},
    };
    for (const auto& c : cases) {
        PlayMode::Source = c.source;
        const StatsLevel level = StatsLevelOf(c.theme, c.index);
        EXPECT_EQ(StatsLevelKey(level), c.key);
        EXPECT_EQ(StatsLevelTitle(level), c.title);
    }
    PlayMode::Source = PlayMode::kRandomSet;
    MenuScript::SelLevelC = 4;
    EXPECT_EQ(StatsLevelKey(StatsLevelOf(0, 0)), "R4");
    EXPECT_EQ(StatsLevelTitle(StatsLevelOf(0, 0)), "Random 5");
    PlayMode::Source = PlayMode::kChallenge;
    MenuScript::SelLevelB = 12;
    EXPECT_EQ(StatsLevelKey(StatsLevelOf(0, 0)), "C12");
    EXPECT_EQ(StatsLevelTitle(StatsLevelOf(0, 0)), "Challenge 13");
}

TEST_F(LevelStatsTest, ChangesAddUpTheFastestClearStaysAndCountsStopAtTheCap) {
    const StatsLevel level{StatsFamily::Theme, 1, 5};
    LevelStats a;
    a.plays = 1;
    a.clears = 1;
    a.bestTime = 80;
    a.hints = 2;
    AddLevelStats(level, a);
    LevelStats b;
    b.plays = 1;
    b.clears = 1;
    b.bestTime = 95;  // slower: the best stays
    b.undos = 3;
    AddLevelStats(level, b);
    LevelStats want;
    want.plays = 2;
    want.clears = 2;
    want.bestTime = 80;
    want.hints = 2;
    want.undos = 3;
    EXPECT_EQ(ReadLevelStats(level), want);
    b.bestTime = 61;
    AddLevelStats(level, b);
    EXPECT_FLOAT_EQ(ReadLevelStats(level).bestTime, 61);
    // The store holds the game's own keys, never the level page's records.
    EXPECT_TRUE(Prefs::HasKey("Stats.Plays.T1_5"));
    EXPECT_FALSE(Prefs::HasKey("RecordCount1_5"));

    Prefs::SetInt("Stats.Plays.T1_5", kMaxStatsCount - 1);
    LevelStats more;
    more.plays = 5;
    AddLevelStats(level, more);
    EXPECT_EQ(ReadLevelStats(level).plays, kMaxStatsCount);
}

TEST_F(LevelStatsTest, OnlyStartedLevelsAreListedInLevelOrderAndBadValuesReadAsNone) {
    Prefs::SetInt("Stats.Plays.C0", 1);
    Prefs::SetInt("Stats.Plays.T11_2", 1);
    Prefs::SetInt("Stats.Plays.T0_69", 2);
    Prefs::SetInt("Stats.Plays.R7", 1);
    Prefs::SetInt("Stats.Hints.T0_1", 4);  // hints but never started: not listed
    Prefs::SetInt("Stats.Plays.T2_0", -3);
    Prefs::SetFloat("Stats.Best.T0_69", -1.0f);
    const std::vector<StatsRow> rows = PlayedLevels();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(StatsLevelKey(rows[0].level), "T0_69");
    EXPECT_EQ(StatsLevelKey(rows[1].level), "T11_2");
    EXPECT_EQ(StatsLevelKey(rows[2].level), "R7");
    EXPECT_EQ(StatsLevelKey(rows[3].level), "C0");
    EXPECT_EQ(rows[0].stats.bestTime, 0.0f);
}

}  // namespace
}  // namespace cubi
