// The built-in tables as the game sees them: every rule the board, the previews and the records rely on.
#include "levels/level_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "levels/layout_decoder.h"

namespace cubi {
namespace {

// Adjacent literals join into one string, here one layer per line: five layers of nine rows. Four
// layers of 20 tiles and a middle one of 4 make the 84 tiles expected of this layout.
const char* const kFirst =
    "....#....-...###...-...#.#...-..#...#..-##.....##-..#...#..-...#.#...-...###...-....#..../"
    "....#....-...###...-...#.#...-..#...#..-##.....##-..#...#..-...#.#...-...###...-....#..../"
    ".........-.........-.........-..#...#..-.........-..#...#..-.........-.........-........./"
    "....#....-...###...-...#.#...-..#...#..-##.....##-..#...#..-...#.#...-...###...-....#..../"
    "....#....-...###...-...#.#...-..#...#..-##.....##-..#...#..-...#.#...-...###...-....#..../z";

// Here the line breaks fall inside layers, so a source line is not a layer. The string has five
// layers of eleven 11-cell rows with 10, 4, 30, 4 and 10 tiles, 58 in all.
const char* const kSecond =
    "...........-...........-...#####...-...........-...........-...........-...........-...........-"
    "...#####...-...........-.........../...........-...........-...#...#...-...........-...........-"
    "...........-...........-...........-...#...#...-...........-.........../..####.....-.#...#.....-"
    ".#.#.#.#...-.#...#.....-.#...#.....-.#...#.....-.....#...#.-.....#...#.-...#.#.#.#.-.....#...#.-"
    ".....####../...........-...........-...#...#...-...........-...........-...........-...........-"
    "...........-...#...#...-...........-.........../...........-...........-...#####...-...........-"
    "...........-...........-...........-...........-...#####...-...........-.........../z";

// The first `layouts` of a table's `entries` are real boards and the rest must be "z". The tile
// limits must be reached exactly in a played table and are only outer bounds in the others.
struct TableRule {
    LevelTableId id;
    int entries, layouts, minTiles, maxTiles;
    bool played;  // a scene plays it; the others may use "@"
};

const TableRule kRules[] = {
    {LevelTableId::kTable0, 213, 210, 84, 240, true},  {LevelTableId::kTable1, 30, 25, 140, 184, true},
    {LevelTableId::kTable2, 22, 20, 184, 240, true},   {LevelTableId::kTable20, 73, 70, 176, 220, true},
    {LevelTableId::kTable21, 71, 70, 204, 240, true},  {LevelTableId::kTable31, 241, 240, 180, 240, true},
    {LevelTableId::kTable32, 211, 210, 58, 182, true}, {LevelTableId::kCTable0, 53, 50, 58, 240, false},
    {LevelTableId::kCTable1, 53, 50, 58, 240, false},  {LevelTableId::kRandTable, 52, 50, 58, 240, false},
};

// Rows of each layer, up to the last "/".
std::vector<std::vector<std::string>> Layers(const std::string& s) {
    std::vector<std::vector<std::string>> out;
    // Starts with one empty row so that rows.back() exists for the first cell. A "/" resets it the
    // same way, so "##-#/..-z" gives one layer with the rows "##" and "#", and the cells after the
    // last "/" are dropped.
    std::vector<std::string> rows{""};
    for (char c : s) {
        if (c == 'z') break;
        if (c == '-') {
            rows.emplace_back();
        } else if (c == '/') {
            out.push_back(rows);
            rows.assign(1, "");
        } else {
            rows.back() += c;
        }
    }
    return out;
}

// Counts the cells that reached the grid, to be set against the number of tiles read from the
// text.
int Placed(const DecodedLayout& d) {
    return static_cast<int>(
        std::count_if(d.cells.begin(), d.cells.end(), [](std::uint8_t c) { return c != 0; }));
}

TEST(LevelTableRules, EntryCountsTileRangesAndTrailingEntries) {
    for (const TableRule& r : kRules) {
        const auto& t = LevelTableEntries(r.id);
        SCOPED_TRACE(LevelTableName(r.id));
        // Must stop the test on a mismatch, since the loop below indexes the table up to
        // r.entries.
        ASSERT_EQ(static_cast<int>(t.size()), r.entries);
        // lo starts above any tile count and hi at zero, so the first layout sets both.
        int lo = 1 << 30, hi = 0;
        for (int i = 0; i < r.entries; ++i) {
            const std::string& s = t[static_cast<std::size_t>(i)];
            // LevelTable0 has 213 entries and 210 layouts, for example, so 210 to 212 must each be
            // a bare "z".
            if (i >= r.layouts) {
                EXPECT_EQ(s, "z") << i;
                continue;
            }
            const DecodedLayout d = DecodeLayout(s);
            // An empty answer also rules out decoding errors and tiles outside the extents, as
            // both are reported through the same string.
            EXPECT_EQ(CheckPlayable(d), "") << i;
            EXPECT_EQ(d.tiles % 2, 0) << i;
            lo = std::min(lo, d.tiles);
            hi = std::max(hi, d.tiles);
        }
        if (r.played) {
            EXPECT_EQ(lo, r.minTiles);
            EXPECT_EQ(hi, r.maxTiles);
        } else {
            // These tables need not contain a layout at either limit.
            EXPECT_GE(lo, r.minTiles);
            EXPECT_LE(hi, r.maxTiles);
        }
    }
}

TEST(LevelTableRules, FormatAndGridExtents) {
    int tails = 0, irregular = 0;
    std::set<std::string> seenTails;
    for (const TableRule& r : kRules) {
        const auto& t = LevelTableEntries(r.id);
        std::map<int, int> layerCounts;
        int oddWidths = 0;
        for (int i = 0; i < r.layouts; ++i) {
            const std::string& s = t[static_cast<std::size_t>(i)];
            SCOPED_TRACE(std::string(LevelTableName(r.id)) + "[" + std::to_string(i) + "]");
            // find gives the first "z", so requiring it at the last position means that it ends
            // the text and occurs only once.
            ASSERT_EQ(s.find('z'), s.size() - 1);
            EXPECT_EQ(s.find_first_not_of(r.played ? "#.-/z" : "#@.-/z"), std::string::npos);
            if (!r.played) {
                // Allowing "@" is not enough for these tables: each layout has to contain at least
                // one.
                EXPECT_NE(s.find('@'), std::string::npos);
            }
            const DecodedLayout d = DecodeLayout(s);
            EXPECT_EQ(d.error, "");
            EXPECT_EQ(Placed(d), d.tiles);  // every tile inside the copied range
            EXPECT_GE(d.layers, 2);
            EXPECT_LE(d.layers, 6);
            EXPECT_EQ(d.firstLayer, 3);
            // With the first layer at y = 3 this is 3 + layers + 1, so six layers reach 10.
            EXPECT_EQ(d.defMaxY, d.layers + 4);
            EXPECT_GE(d.defMaxX, 10);
            EXPECT_LE(d.defMaxX, 16);
            // The extent is one above the row count, so these stand for layers of 9, 11 or 13
            // rows.
            EXPECT_TRUE(d.defMaxZ == 10 || d.defMaxZ == 12 || d.defMaxZ == 14) << d.defMaxZ;
            ++layerCounts[d.layers];
            // Both sets gather sizes over all layers of one layout, so more than one entry means
            // that some row or layer differs from the others.
            std::set<std::size_t> widths, depths;
            for (const auto& rows : Layers(s)) {
                depths.insert(rows.size());
                EXPECT_GE(rows.size(), 9u);
                EXPECT_LE(rows.size(), 13u);
                for (const auto& row : rows) {
                    widths.insert(row.size());
                    EXPECT_GE(row.size(), 8u);
                    EXPECT_LE(row.size(), 15u);
                }
            }
            // The condition adds 0 or 1, so a layout that is uneven in both width and depth is
            // still counted once.
            irregular += widths.size() > 1 || depths.size() > 1;
            // Takes off the one that the extent adds, so 10 becomes a row of 9 cells.
            const std::size_t w = static_cast<std::size_t>(d.defMaxX - 1);
            oddWidths += w == 9 || w == 11 || w == 13;
            // The length test comes first because size() - 2 would wrap around on a shorter
            // string.
            if (s.size() < 2 || s.compare(s.size() - 2, 2, "/z") != 0) {
                ++tails;
                seenTails.insert(s);
                // Whatever follows the last "/" may widen the board but must not hold tiles, since
                // it belongs to no layer.
                EXPECT_EQ(s.substr(s.rfind('/')).find('#'), std::string::npos);
            }
        }
        // Mostly five layers, mostly rows of 9, 11 or 13 cells.
        const auto most = std::max_element(layerCounts.begin(), layerCounts.end(),
                                           [](auto a, auto b) { return a.second < b.second; });
        EXPECT_EQ(most->first, 5) << LevelTableName(r.id);
        // Whole-number form of "at least 70 percent": a table with 210 layouts needs 147 of these
        // widths.
        EXPECT_GE(oddWidths * 10, r.layouts * 7) << LevelTableName(r.id);
    }
    // Two layouts carry cells after their last "/" (each with its copy), and a few have an odd row or
    // layer that the decoder has to cope with.
    EXPECT_EQ(seenTails.size(), 2u);
    // tails counts every occurrence while the set keeps distinct texts, so two texts found in two
    // tables each give 4 and 2.
    EXPECT_EQ(tails, 4);
    EXPECT_GE(irregular, 3);
    EXPECT_LE(irregular, 20);
    // Entry 111 falls in the range copied from LevelTable20, where it is entry 111 - 70 = 41. Its
    // 13 trailing cells are the same shape of tail that the layout decoder test uses.
    const std::string& tail = LevelTable0::TabDef0()[111];
    EXPECT_EQ(tail.substr(tail.size() - 16), "/.............-z");
}

TEST(LevelTableRules, ClassicLevelsAreCopiesAndNothingElseRepeats) {
    const auto& t0 = LevelTable0::TabDef0();
    // `first` is the index in LevelTable0 at which the other table's entry 0 appears.
    struct Copy {
        const std::vector<std::string>& table;
        int first, count;
    };
    // The ranges join without gaps: 25 to 49, 50 to 69, 70 to 139 and 140 to 209. Entries 0 to 24
    // belong to none of them.
    const Copy copies[] = {{LevelTable1::TabDef0(), 25, 25},
                           {LevelTable2::TabDef0(), 50, 20},
                           {LevelTable20::TabDef0(), 70, 70},
                           {LevelTable21::TabDef0(), 140, 70}};
    for (const Copy& c : copies)
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(t0[static_cast<std::size_t>(c.first + i)], c.table[static_cast<std::size_t>(i)])
                << c.first + i;

    // LevelTable0 covers the four classic tables; apart from it every layout occurs once.
    std::map<std::string, int> seen;
    for (const TableRule& r : kRules) {
        // LevelTable0 is left out here and added once by the separate loop below.
        if (r.id == LevelTableId::kTable0) continue;
        const auto& t = LevelTableEntries(r.id);
        // Stops at r.layouts because the trailing "z" entries are alike and would count as
        // repeats.
        for (int i = 0; i < r.layouts; ++i) ++seen[t[static_cast<std::size_t>(i)]];
    }
    for (int i = 0; i < 210; ++i) ++seen[t0[static_cast<std::size_t>(i)]];
    int repeats = 0;
    for (const auto& [layout, n] : seen) {
        // Entries 25..209 of LevelTable0 are counted twice, everything else once.
        const auto at = std::find(t0.begin(), t0.begin() + 210, layout);
        // A layout from index 25 on is seen once in LevelTable0 and once in its classic table, so
        // 2 is right. One at 0 to 24, or missing from LevelTable0, must have a count of 1.
        const bool classic = at != t0.begin() + 210 && at - t0.begin() >= 25;
        repeats += n != (classic ? 2 : 1);
    }
    EXPECT_EQ(repeats, 0);
}

TEST(LevelTableRules, FixedLayouts) {
    EXPECT_EQ(LevelTable0::TabDef0()[0], kFirst);
    EXPECT_EQ(LevelTable32::TabDef0()[7], kSecond);
    const std::string& showcase = LevelTable0::TabDef0()[1];
    EXPECT_EQ(DecodeLayout(showcase).tiles, 84);
    // Splitting the text checks the raw row lengths, which the decoded extents alone would not
    // show for every row.
    const auto layers = Layers(showcase);
    ASSERT_EQ(layers.size(), 5u);
    for (const auto& rows : layers) {
        ASSERT_EQ(rows.size(), 9u);
        for (const auto& row : rows) EXPECT_EQ(row.size(), 9u);
    }
    // The menu showcase reads it with a limit of 1000 characters.
    EXPECT_LT(showcase.find('z'), 1000u);
}

}  // namespace
}  // namespace cubi
