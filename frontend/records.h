// Level numbering, record slots and the preferences keys the scenes share, with the rules by which
// records are written and stored values are corrected when read.
#pragma once

#include <string>

namespace cubi {

// The pair that names a level's best-time and completion-count keys. New theme 10 replays the classic
// levels in order, so it shares their slots level number by level number.
struct RecordSlot {
    int theme = 0;
    int level = 0;
    bool operator==(const RecordSlot&) const = default;
};

RecordSlot RecordSlotOf(int theme, int levelIndex);

// Number shown to the player for a level index: the index plus the theme's first number.
int FirstLevelNumber(int theme, bool newVer);
int LevelNumber(int theme, bool newVer, int levelIndex);

std::string RecordTimeKey(RecordSlot slot);   // "RecordTime" + theme + "_" + level
std::string RecordCountKey(RecordSlot slot);  // "RecordCount" + theme + "_" + level

// Both record keys of a level of a theme (the family flag is that of the theme's menu button).
struct RecordKeys {
    std::string time;
    std::string count;
};
RecordKeys MakeRecordKeys(int theme, bool newVer, int levelIndex);

// Completions faster than this are not recorded; stored best times below it are not shown.
inline constexpr float kMinRecordSeconds = 5.0f;
inline constexpr int kMaxRecordCount = 999999;

enum class RecordResult {
    kTooFast,  // nothing written
    kCounted,  // count raised (or already at its cap), best time kept
    kNewBest,  // best time replaced, count raised
};
// Stores a completed level's record by the record rule and saves the store.
RecordResult WriteRecord(int theme, int levelIndex, float seconds);
// The same rule over any pair of keys; an empty count key keeps no count.
RecordResult WriteRecordUnder(const std::string& timeKey, const std::string& countKey, float seconds);

// Stored best time of the level's slot as it is (0 when missing), for the play scene's own checks.
float ReadBestTime(int theme, int levelIndex);
// Whether a stored best time counts as one where best times are shown.
inline bool IsShownBestTime(float seconds) {
    return seconds >= kMinRecordSeconds;
}

// Values as the record arrays of the selection screens hold them: 0 or less reads as 0.
float ReadRecordTimeForList(const std::string& key);
int ReadRecordCountForList(const std::string& key);
// Fills times[i] and counts[i] for level indices 0 .. levels - 1 of a theme through its record slots.
void FillThemeRecords(int theme, int levels, float* times, int* counts);

// Keys the older selection screens read.
std::string RecordTimeCKey(int level);   // "RecordTimeC0_" + level
std::string RecordCountCKey(int level);  // "RecordCountC0_" + level
std::string RecordTimeBKey(int level);   // "RecordTimeB_" + level
inline constexpr const char* kRunMaxLevelBKey = "RunMaxLevelB";
inline constexpr const char* kRankAccountEnableKey = "RankAccountEnable";
int ReadRunMaxLevelB();  // a negative value reads as 0

// Tile style: 0 mahjong, 1 fruit; any other stored value reads as 0. The corrected value is not
// written back.
inline constexpr const char* kSelStyleKey = "SelStyle";
int ReadSelStyle();
void WriteSelStyle(int style);

// Last page of the level page screen per theme; a value below 0 or above lastPage reads as 0.
std::string SelPageKey(int theme);  // "SelPage" + theme
int ReadSelPage(int theme, int lastPage);
void WriteSelPage(int theme, int page);

// "MM:SS": whole minutes (hours counted in, days dropped) and seconds, after rounding to the nearest
// millisecond; 75.4 gives "01:15", 3725 gives "62:05".
std::string MinuteSecondText(float seconds);

}  // namespace cubi
