// Level numbers, record slots and keys, the record rule, the corrections of stored values on read and
// the minute-second text.
#include "frontend/records.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/services/prefs.h"

namespace cubi {
namespace {

class Records : public ::testing::Test {
  protected:
    void SetUp() override { Prefs::UseMemoryOnly(); }
};

TEST_F(Records, SlotsKeysAndLevelNumbers) {
    struct Case {
        int theme;
        bool newVer;
        int level;
        const char* timeKey;
        const char* countKey;
        int number;
    };
    const Case cases[] = {
        {10, true, 75, "RecordTime1_5", "RecordCount1_5", 76},  // new theme 10 shares the classic slots
        {1, false, 5, "RecordTime1_5", "RecordCount1_5", 76},
        {10, true, 0, "RecordTime0_0", "RecordCount0_0", 1},
        {10, true, 140, "RecordTime2_0", "RecordCount2_0", 141},
        {10, true, 209, "RecordTime2_69", "RecordCount2_69", 210},
        {11, true, 0, "RecordTime11_0", "RecordCount11_0", 211},
        {12, true, 3, "RecordTime12_3", "RecordCount12_3", 424},
        {2, false, 69, "RecordTime2_69", "RecordCount2_69", 210},
        {0, false, 0, "RecordTime0_0", "RecordCount0_0", 1},
    };
    for (const Case& c : cases) {
        RecordKeys k = MakeRecordKeys(c.theme, c.newVer, c.level);
        EXPECT_EQ(k.time, c.timeKey) << c.theme << "/" << c.level;
        EXPECT_EQ(k.count, c.countKey) << c.theme << "/" << c.level;
        EXPECT_EQ(LevelNumber(c.theme, c.newVer, c.level), c.number) << c.theme << "/" << c.level;
    }
    // Scripts may set any index: the number clamps instead of overflowing.
    EXPECT_EQ(LevelNumber(12, true, std::numeric_limits<int>::max()), std::numeric_limits<int>::max());
    EXPECT_EQ(LevelNumber(0, false, std::numeric_limits<int>::min()), std::numeric_limits<int>::min() + 1);
    EXPECT_EQ(SelPageKey(11), "SelPage11");
    EXPECT_EQ(RecordTimeCKey(7), "RecordTimeC0_7");
    EXPECT_EQ(RecordCountCKey(7), "RecordCountC0_7");
    EXPECT_EQ(RecordTimeBKey(42), "RecordTimeB_42");
}

TEST_F(Records, RecordRule) {
    // Each step: (seconds) -> stored best and count afterwards, on one slot.
    struct Step {
        float seconds;
        float best;
        int count;
        RecordResult result;
    };
    const Step steps[] = {
        {4.9f, 0.0f, 0, RecordResult::kTooFast},  // under 5 s writes nothing
        {5.0f, 5.0f, 1, RecordResult::kNewBest},  // the first completion always stores its time
        {9.0f, 5.0f, 2, RecordResult::kCounted},  // slower: count only
        {4.0f, 5.0f, 2, RecordResult::kTooFast},
        {5.0f, 5.0f, 3, RecordResult::kCounted},  // equal is not faster
    };
    for (const Step& s : steps) {
        EXPECT_EQ(WriteRecord(11, 4, s.seconds), s.result) << s.seconds;
        EXPECT_FLOAT_EQ(Prefs::GetFloat("RecordTime11_4"), s.best) << s.seconds;
        EXPECT_EQ(Prefs::GetInt("RecordCount11_4"), s.count) << s.seconds;
    }
    EXPECT_FALSE(Prefs::HasKey("RecordTime11_5"));

    // A stored best under 2 s never stands, even against a slower time.
    Prefs::SetFloat("RecordTime0_3", 1.5f);
    EXPECT_EQ(WriteRecord(10, 3, 30.0f), RecordResult::kNewBest);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("RecordTime0_3"), 30.0f);

    // The count stops at 999999; a faster time still replaces the best.
    Prefs::SetInt("RecordCount1_5", 999999);
    Prefs::SetFloat("RecordTime1_5", 60.0f);
    EXPECT_EQ(WriteRecord(10, 75, 40.0f), RecordResult::kNewBest);
    EXPECT_EQ(Prefs::GetInt("RecordCount1_5"), 999999);
    EXPECT_FLOAT_EQ(ReadBestTime(1, 5), 40.0f);
    Prefs::SetInt("RecordCount1_5", 999998);
    WriteRecord(1, 5, 50.0f);
    EXPECT_EQ(Prefs::GetInt("RecordCount1_5"), 999999);

    EXPECT_FALSE(IsShownBestTime(4.99f));
    EXPECT_TRUE(IsShownBestTime(5.0f));
}

TEST_F(Records, StoredValuesAreCorrectedOnRead) {
    struct Case {
        int stored;
        int want;
    };
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 0}, Case{-1, 0}}) {
        Prefs::SetInt("SelStyle", c.stored);
        EXPECT_EQ(ReadSelStyle(), c.want) << c.stored;
        EXPECT_EQ(Prefs::GetInt("SelStyle"), c.stored) << "the corrected value is not written back";
    }
    for (Case c : {Case{0, 0}, Case{5, 5}, Case{9, 9}, Case{10, 0}, Case{-2, 0}}) {
        Prefs::SetInt("SelPage12", c.stored);
        EXPECT_EQ(ReadSelPage(12, 9), c.want) << c.stored;
    }
    Prefs::SetInt("RunMaxLevelB", -4);
    EXPECT_EQ(ReadRunMaxLevelB(), 0);
    Prefs::SetInt("RunMaxLevelB", 17);
    EXPECT_EQ(ReadRunMaxLevelB(), 17);

    Prefs::SetFloat("RecordTime0_0", -3.0f);
    Prefs::SetInt("RecordCount0_0", -8);
    Prefs::SetFloat("RecordTime0_1", 61.5f);
    Prefs::SetInt("RecordCount0_1", 3);
    Prefs::SetFloat("RecordTime1_0", 99.0f);  // theme 10 level 70
    float times[71] = {};
    int counts[71] = {};
    FillThemeRecords(10, 71, times, counts);
    EXPECT_EQ(times[0], 0.0f);
    EXPECT_EQ(counts[0], 0);
    EXPECT_FLOAT_EQ(times[1], 61.5f);
    EXPECT_EQ(counts[1], 3);
    EXPECT_FLOAT_EQ(times[70], 99.0f);
}

TEST_F(Records, SavedStyleAndPage) {
    WriteSelStyle(1);
    EXPECT_EQ(ReadSelStyle(), 1);
    WriteSelPage(10, 4);
    EXPECT_EQ(ReadSelPage(10, 209), 4);
    EXPECT_EQ(ReadSelPage(11, 209), 0) << "a missing key is the first page";
}

TEST(MinuteSecondText, Formats) {
    struct Case {
        float seconds;
        const char* text;
    };
    const Case cases[] = {
        {75.4f, "01:15"},    {187.0f, "03:07"},   {3725.0f, "62:05"},
        {0.0f, "00:00"},     {59.9996f, "01:00"},  // rounded to the millisecond first
        {59.9994f, "00:59"}, {5999.9f, "99:59"},  {86400.0f + 65.0f, "01:05"},  // whole days are dropped
    };
    for (const Case& c : cases) EXPECT_EQ(MinuteSecondText(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace cubi
