// Record slots, keys and rules over the preferences store.
#include "frontend/records.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/services/prefs.h"

namespace cubi {

// Turns theme and level index into level numbers and preference keys, and applies the record rules
// on top of the preferences store. Reads and writes of theme records both go through this slot
// mapping, so a level of theme 10 and its classic twin share one best time and one count. Nothing
// is cached: readers correct bad stored values on the way out, and writers save the store at once.
RecordSlot RecordSlotOf(int theme, int levelIndex) {
    if (theme != 10) return {theme, levelIndex};
    // Theme 10 runs through three blocks of 70: index 75 becomes slot {1, 5}, and both sides show
    // level number 76 (1 + 75 and 71 + 5).
    if (levelIndex < 70) return {0, levelIndex};
    if (levelIndex < 140) return {1, levelIndex - 70};
    return {2, levelIndex - 140};
}

int FirstLevelNumber(int theme, bool newVer) {
    if (newVer) {
        if (theme == 10) return 1;
        if (theme == 11) return 211;
        return 421;
    }
    if (theme == 0) return 1;
    if (theme == 1) return 71;
    return 141;
}

int LevelNumber(int theme, bool newVer, int levelIndex) {
    // Scripts can set any index; the sum is taken wide and clamped rather than overflowing.
    const long long n = static_cast<long long>(levelIndex) + FirstLevelNumber(theme, newVer);
    // The clamp has to come before the cast, while the sum still fits its wide type.
    return static_cast<int>(
        std::clamp<long long>(n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::string RecordTimeKey(RecordSlot slot) {
    return "RecordTime" + std::to_string(slot.theme) + "_" + std::to_string(slot.level);
}

std::string RecordCountKey(RecordSlot slot) {
    return "RecordCount" + std::to_string(slot.theme) + "_" + std::to_string(slot.level);
}

RecordKeys MakeRecordKeys(int theme, bool /*newVer*/, int levelIndex) {
    // Theme numbers already tell the families apart; only new theme 10 is remapped.
    RecordSlot slot = RecordSlotOf(theme, levelIndex);
    return {RecordTimeKey(slot), RecordCountKey(slot)};
}

RecordResult WriteRecordUnder(const std::string& timeKey, const std::string& countKey, float seconds) {
    // Written as a negated >= so that NaN is turned away along with short times; nothing has been
    // stored at this point.
    if (!(seconds >= kMinRecordSeconds)) return RecordResult::kTooFast;
    RecordResult result = RecordResult::kCounted;
    const float best = Prefs::GetFloat(timeKey);
    // A best under 2 s cannot be a real completion (a missing key reads 0), so it never stands.
    if (best < 2.0f || seconds < best) {
        // Reached with no usable best or a strictly faster time: over a stored 40, 38.5 replaces
        // it, while another 40 only counts as a completion.
        Prefs::SetFloat(timeKey, seconds);
        result = RecordResult::kNewBest;
    }
    if (!countKey.empty()) {
        const int count = Prefs::GetInt(countKey);
        // Compared before adding, so a count at or above the cap stays as it is and cannot
        // overflow.
        if (count <= kMaxRecordCount - 1) Prefs::SetInt(countKey, count + 1);
    }
    Prefs::Save();
    return result;
}

RecordResult WriteRecord(int theme, int levelIndex, float seconds) {
    const RecordSlot slot = RecordSlotOf(theme, levelIndex);
    return WriteRecordUnder(RecordTimeKey(slot), RecordCountKey(slot), seconds);
}

float ReadBestTime(int theme, int levelIndex) {
    return Prefs::GetFloat(RecordTimeKey(RecordSlotOf(theme, levelIndex)));
}

float ReadRecordTimeForList(const std::string& key) {
    const float t = Prefs::GetFloat(key);
    // NaN fails this comparison too, so it also reads as 0.
    return t > 0.0f ? t : 0.0f;
}

int ReadRecordCountForList(const std::string& key) {
    const int c = Prefs::GetInt(key);
    return c > 0 ? c : 0;
}

// Either array may be null to skip it; one that is given needs room for the full number of levels.
void FillThemeRecords(int theme, int levels, float* times, int* counts) {
    for (int i = 0; i < levels; ++i) {
        RecordSlot slot = RecordSlotOf(theme, i);
        if (times) times[i] = ReadRecordTimeForList(RecordTimeKey(slot));
        if (counts) counts[i] = ReadRecordCountForList(RecordCountKey(slot));
    }
}

std::string RecordTimeCKey(int level) {
    return "RecordTimeC0_" + std::to_string(level);
}

std::string RecordCountCKey(int level) {
    return "RecordCountC0_" + std::to_string(level);
}

std::string RecordTimeBKey(int level) {
    return "RecordTimeB_" + std::to_string(level);
}

int ReadRunMaxLevelB() {
    const int v = Prefs::GetInt(kRunMaxLevelBKey);
    return v < 0 ? 0 : v;
}

int ReadSelStyle() {
    const int v = Prefs::GetInt(kSelStyleKey);
    return (v == 0 || v == 1) ? v : 0;
}

void WriteSelStyle(int style) {
    Prefs::SetInt(kSelStyleKey, style);
    Prefs::Save();
}

std::string SelPageKey(int theme) {
    return "SelPage" + std::to_string(theme);
}

int ReadSelPage(int theme, int lastPage) {
    const int v = Prefs::GetInt(SelPageKey(theme));
    // The page may have been saved when there were more pages, so it is checked against the
    // current last page.
    return (v < 0 || v > lastPage) ? 0 : v;
}

void WriteSelPage(int theme, int page) {
    Prefs::SetInt(SelPageKey(theme), page);
    Prefs::Save();
}

namespace {

std::string TwoDigits(long long v) {
    std::string digits = std::to_string(v < 0 ? -v : v);
    // Pads only: 7 becomes "07", while 125 keeps its three digits, which minutes past 99 rely on.
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return v < 0 ? "-" + digits : digits;
}

}  // namespace

std::string MinuteSecondText(float seconds) {
    if (!std::isfinite(seconds)) return "00:00";
    // Rounding comes before the split, so 59.9996 carries into "01:00" while 59.9 still shows
    // "00:59".
    const long long ms = std::llround(static_cast<double>(seconds) * 1000.0);
    const long long totalSeconds = ms / 1000;  // truncates towards zero, as the parts of a duration do
    const long long secondsPart = totalSeconds % 60;
    const long long minutesPart = (totalSeconds / 60) % 60;
    // Whole days drop out here: 90000 seconds is 25 hours, which leaves 1 and prints "60:00".
    const long long hoursPart = (totalSeconds / 3600) % 24;
    return TwoDigits(hoursPart * 60 + minutesPart) + ":" + TwoDigits(secondsPart);
}

}  // namespace cubi
