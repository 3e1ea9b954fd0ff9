/*
 * Turns the level being played into a short key and keeps six values per level in the preferences
 * store under that key. StatsLevelOf picks the level, StatsLevelKey names it, and both reading and
 * adding build their store keys through KeysOf, so they meet at the same entries. PlayedLevels
 * keeps no index: it tries each known level in display order and collects those with a stored
 * play.
 */
#include "frontend/level_stats.h"

#include <fmt/format.h>

#include <algorithm>

#include "frontend/play_mode.h"
#include "frontend/records.h"
#include "platform/services/prefs.h"

namespace cubi {
namespace {

struct Keys {
    std::string plays, clears, best, hints, reshuffles, undos;
};

// Filled by position, so the strings must follow the member order of Keys; a swapped pair would
// still compile and mix two counts. T1_5 gives "Stats.Plays.T1_5" first.
Keys KeysOf(const StatsLevel& level) {
    const std::string k = StatsLevelKey(level);
    return {"Stats.Plays." + k, "Stats.Clears." + k,     "Stats.Best." + k,
            "Stats.Hints." + k, "Stats.Reshuffles." + k, "Stats.Undos." + k};
}

// A stored count read back as it can be shown: never negative.
int Count(const std::string& key) {
    return std::max(0, Prefs::GetInt(key));
}

// Ignores zero and negative changes, so a count cannot be lowered here. The sum is widened before
// the cap: 999999 plus 5 is stored as 1000000.
void Add(const std::string& key, int change) {
    if (change <= 0) return;
    const long long sum = static_cast<long long>(Count(key)) + change;
    Prefs::SetInt(key, static_cast<int>(std::min<long long>(sum, kMaxStatsCount)));
}

// Slot themes in the order of their level numbers, with how many slots each has.
constexpr struct { int theme, levels; } kThemeSlots[] = {{0, 70}, {1, 70}, {2, 70}, {11, 210}, {12, 210}};
// These limits and the slot table bound the scan in PlayedLevels, 1230 levels in all. A level
// beyond them can be counted but is not listed.
constexpr int kRandomSetLevels = 100;
constexpr int kChallengeLevels = 500;

}  // namespace

// In the two set modes both arguments are ignored and the index comes from the selection state.
StatsLevel StatsLevelOf(int theme, int levelIndex) {
    if (PlayMode::Source == PlayMode::kRandomSet) return {StatsFamily::RandomSet, 0, LevelSetIndex()};
    if (PlayMode::Source == PlayMode::kChallenge) return {StatsFamily::Challenge, 0, LevelSetIndex()};
    const RecordSlot slot = RecordSlotOf(theme, levelIndex);
    return {StatsFamily::Theme, slot.theme, slot.level};
}

// These strings are part of the stored keys, so a changed format would leave existing counts
// unread.
std::string StatsLevelKey(const StatsLevel& level) {
    switch (level.family) {
        case StatsFamily::RandomSet:
            return fmt::format("R{}", level.index);
        case StatsFamily::Challenge:
            return fmt::format("C{}", level.index);
        case StatsFamily::Theme:
            break;
    }
    return fmt::format("T{}_{}", level.theme, level.index);
}

std::string StatsLevelTitle(const StatsLevel& level) {
    switch (level.family) {
        case StatsFamily::RandomSet:
            return fmt::format("Random {}", level.index + 1);
        case StatsFamily::Challenge:
            return fmt::format("Challenge {}", level.index + 1);
        case StatsFamily::Theme:
            break;
    }
    // A slot theme is a classic theme or a new theme past the first; the first new theme shares the
    // classic slots, so this is the number both show.
    const bool newTheme = level.theme > 9;
    return fmt::format("Level {}", LevelNumber(level.theme, newTheme, level.index));
}

LevelStats ReadLevelStats(const StatsLevel& level) {
    const Keys k = KeysOf(level);
    LevelStats s;
    s.plays = Count(k.plays);
    s.clears = Count(k.clears);
    s.bestTime = std::max(0.0f, Prefs::GetFloat(k.best));
    s.hints = Count(k.hints);
    s.reshuffles = Count(k.reshuffles);
    s.undos = Count(k.undos);
    return s;
}

void AddLevelStats(const StatsLevel& level, const LevelStats& change) {
    const Keys k = KeysOf(level);
    Add(k.plays, change.plays);
    Add(k.clears, change.clears);
    Add(k.hints, change.hints);
    Add(k.reshuffles, change.reshuffles);
    Add(k.undos, change.undos);
    // Zero means no clear time in this change. With 42 stored, 50 is dropped and 40 replaces it.
    if (change.bestTime > 0) {
        const float best = Prefs::GetFloat(k.best);
        if (best <= 0 || change.bestTime < best) Prefs::SetFloat(k.best, change.bestTime);
    }
    Prefs::Save();
}

std::vector<StatsRow> PlayedLevels() {
    std::vector<StatsRow> rows;
    auto consider = [&rows](const StatsLevel& level) {
        // The plays key alone rules out levels never started, before six values are read.
        if (!Prefs::HasKey(KeysOf(level).plays)) return;
        LevelStats s = ReadLevelStats(level);
        if (s.plays > 0) rows.push_back({level, s});
    };
    for (const auto& t : kThemeSlots)
        for (int j = 0; j < t.levels; ++j) consider({StatsFamily::Theme, t.theme, j});
    for (int i = 0; i < kRandomSetLevels; ++i) consider({StatsFamily::RandomSet, 0, i});
    for (int i = 0; i < kChallengeLevels; ++i) consider({StatsFamily::Challenge, 0, i});
    return rows;
}

}  // namespace cubi
