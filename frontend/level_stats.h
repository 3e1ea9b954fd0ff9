// Play statistics per level, the game's own: how often a level was started and cleared, its fastest
// clear, and the hints, reshuffles and undos spent on it. They live in the preferences store under keys
// that start with "Stats." and never touch the records the level pages show.
#pragma once

#include <string>
#include <vector>

namespace cubi {

struct LevelStats {
    int plays = 0;
    int clears = 0;
    float bestTime = 0;  // seconds; 0 for none
    int hints = 0;
    int reshuffles = 0;
    int undos = 0;
    bool operator==(const LevelStats&) const = default;
};

// Which level the statistics are kept for: a theme's level by its record slot, so a classic level and
// the same level in the long new theme share them, or a level of the random set or challenge ladder.
enum class StatsFamily { Theme, RandomSet, Challenge };
struct StatsLevel {
    StatsFamily family = StatsFamily::Theme;
    int theme = 0;  // record slot theme, for Theme
    int index = 0;  // record slot level, or the set's level index
    bool operator==(const StatsLevel&) const = default;
};

// The level being played, from the selection state (theme and level index as the play scene has them).
StatsLevel StatsLevelOf(int theme, int levelIndex);
// Key part naming the level: "T1_5", "R3", "C12".
std::string StatsLevelKey(const StatsLevel& level);
// Text the statistics panel shows for it: "Level 76", "Random 4", "Challenge 13".
std::string StatsLevelTitle(const StatsLevel& level);

LevelStats ReadLevelStats(const StatsLevel& level);
// Adds the change to what is stored; counts stop at a million rather than wrap. A clear time enters the
// best time when it is faster or none is stored. Saves the store.
void AddLevelStats(const StatsLevel& level, const LevelStats& change);

struct StatsRow {
    StatsLevel level;
    LevelStats stats;
};
// Every level that has been started at least once, themes in level-number order, then the random set,
// then the challenge ladder.
std::vector<StatsRow> PlayedLevels();

inline constexpr int kMaxStatsCount = 1000000;

}  // namespace cubi
