// Layout selection and decoding into the grid, and the deal of faces.
#include <algorithm>
#include <limits>
#include <map>

#include "board_test_support.h"
#include "frontend/menu_script.h"
#include "levels/layout_decoder.h"
#include "levels/level_tables.h"

namespace cubi::test {
namespace {

// Starts levels on a fresh BoardWorld and checks the grid childCubeObjLoc, the static extents and
// the tile counts that come out. Layouts go in through Start and table levels through a message or
// StartLevel, where RunStep 1000 means started and 0 means refused. The face tests skip the layout
// and call SetLevel0 with a bare tile count, then read TabDefBuf. LowestLayer scans y outermost,
// so the first non-zero cell gives the lowest occupied layer; an empty grid gives -1.
int LowestLayer(BoardWorld& w) {
    for (int y = 0; y < kBoardGrid; ++y)
        for (int z = 0; z < kBoardGrid; ++z)
            for (int x = 0; x < kBoardGrid; ++x)
                if (w.board->childCubeObjLoc[static_cast<std::size_t>(BoardCell(x, y, z))] != 0) return y;
    return -1;
}

TEST(BoardDeal, DecodesBothExampleLayouts) {
    struct Case {
        const std::string* layout;
        int maxX, maxY, maxZ, tiles;
    };
    // The y extent is the first layer plus the layer count plus one, here 3 + 5 + 1 = 9; the x
    // extent is one past the widest row.
    const Case cases[] = {{&kExample84, 10, 9, 10, 84}, {&kExample58, 12, 9, 12, 58}};
    for (const Case& c : cases) {
        BoardWorld w;
        LogCapture log;
        ASSERT_TRUE(w.Start(*c.layout));
        EXPECT_EQ(MakeCube::DefMaxX, c.maxX);
        EXPECT_EQ(MakeCube::DefMaxY, c.maxY);
        EXPECT_EQ(MakeCube::DefMaxZ, c.maxZ);
        EXPECT_EQ(MakeCube::CardDefAmount, c.tiles);
        EXPECT_EQ(MakeCube::CardAmount, c.tiles);
        EXPECT_EQ(LowestLayer(w), 3) << "five layers start at y = 3";
        EXPECT_TRUE(log.Has("info: rmaxz = 5"));
        EXPECT_TRUE(log.Has("info:  Max " + std::to_string(c.maxX) + " " + std::to_string(c.maxY) + " " +
                            std::to_string(c.maxZ) + " " + std::to_string(c.tiles)));
        EXPECT_TRUE(log.Has("info: CopyLevelBuffer0 False 0"));
        int cells = 0;
        for (int v : w.board->childCubeObjLoc) cells += v == 35;
        EXPECT_EQ(cells, c.tiles);
    }
}

TEST(BoardDeal, TileFreeTrailingRowCountsItsWidthButAddsNoLayer) {
    BoardWorld w;
    std::string layout = kExample84;
    // Swaps the closing z for a row of 13 empty cells and a new z. The x extent becomes 13 + 1 =
    // 14, while y stays at 9 because no tile opens a sixth layer.
    layout.replace(layout.size() - 1, 1, ".............-z");  // "/.............-z" at the end
    ASSERT_TRUE(w.Start(layout));
    EXPECT_EQ(MakeCube::DefMaxX, 14);
    EXPECT_EQ(MakeCube::DefMaxY, 9);
    EXPECT_EQ(MakeCube::CardDefAmount, 84);
}

TEST(BoardDeal, TallerLayoutsStartLower) {
    const std::string layer = "##-/";
    for (auto [layers, firstY] : {std::pair{5, 3}, std::pair{8, 2}, std::pair{9, 1}}) {
        BoardWorld w;
        std::string layout;
        for (int i = 0; i < layers; ++i) layout += layer;
        ASSERT_TRUE(w.Start(layout + "z"));
        EXPECT_EQ(LowestLayer(w), firstY) << layers << " layers";
        EXPECT_EQ(MakeCube::DefMaxY, firstY + layers + 1);
    }
}

TEST(BoardDeal, ThemesSelectTheirTables) {
    // Classic theme 1 level L is new theme 10 level 70 + L; classic theme 0 splits over three tables.
    auto decoded = [](bool newVer, int theme, int level) {
        BoardWorld w;
        MenuScript::SelNewVer = newVer;
        SendMessage(w.scripts, "Start" + std::to_string(theme), level);
        // EXPECT, not ASSERT: a fatal assertion returns void and would not compile in a lambda
        // that returns a vector.
        EXPECT_EQ(w.board->RunStep, 1000) << theme << "/" << level;
        // Copied out because the board dies with its BoardWorld when the lambda returns. Comparing
        // whole grids checks where the tiles sit as well as how many there are.
        return std::vector<int>(w.board->childCubeObjLoc.begin(), w.board->childCubeObjLoc.end());
    };
    EXPECT_EQ(decoded(false, 1, 3), decoded(true, 10, 73));
    EXPECT_EQ(decoded(false, 2, 0), decoded(true, 10, 140));
    EXPECT_EQ(decoded(false, 0, 30), decoded(true, 10, 30));  // LevelTable1[5] == LevelTable0[30]
    EXPECT_EQ(decoded(false, 0, 60), decoded(true, 10, 60));  // LevelTable2[10] == LevelTable0[60]
    EXPECT_NE(decoded(true, 11, 0), decoded(true, 12, 0));
}

TEST(BoardDeal, UnplayableSelectionsStartNothing) {
    struct Case {
        bool newVer;
        int theme, level;
        const char* why;
    };
    const Case cases[] = {
        {false, 5, 0, "has no layouts in the classic family"},  // 5 selects no table
        {true, 10, 5000, "no tiles"},                           // past the table: the empty layout
        {true, 10, -3, "no tiles"},
        {false, 0, std::numeric_limits<int>::max(), "no tiles"},  // with level counts at the int limit
        {false, 0, std::numeric_limits<int>::min(), "no tiles"},
    };
    for (const Case& c : cases) {
        BoardWorld w;
        LogCapture log;
        MenuScript::SelNewVer = c.newVer;
        // MaxEveryLevel is static and outlives this BoardWorld, so the counts are saved here and
        // put back right after StartLevel, before the checks run.
        const int counts[3] = {LevelScript::MaxEveryLevel[0], LevelScript::MaxEveryLevel[1],
                               LevelScript::MaxEveryLevel[2]};
        // 1 plus the int maximum does not fit an int, so adding up these level counts in plain int
        // arithmetic would overflow.
        if (c.level == std::numeric_limits<int>::max())
            LevelScript::MaxEveryLevel[0] = 1,
            LevelScript::MaxEveryLevel[1] = std::numeric_limits<int>::max();
        if (c.level == std::numeric_limits<int>::min()) LevelScript::MaxEveryLevel[0] = 5;
        w.board->StartLevel(c.theme, c.level);  // "Start5" is no message of the board at all
        std::copy(counts, counts + 3, LevelScript::MaxEveryLevel);
        EXPECT_EQ(w.board->RunStep, 0) << c.theme << "/" << c.level;
        EXPECT_EQ(MakeCube::CardDefAmount, 0);
        EXPECT_TRUE(log.HasContaining(c.why)) << c.why;
        w.Frames(3);
        EXPECT_EQ(w.mast->childCount(), 0);
    }
}

// Occurrences of each face in TabDefBuf[0, n), as a histogram: multiplicity -> number of faces.
std::map<int, int> FaceHistogram(const MakeCube& b, int n) {
    // Counts per face first, then counts those counts: 58 tiles as 14 faces four times and one
    // face twice become {4: 14, 2: 1}, as 56 + 2 = 58.
    std::map<int, int> perFace;
    for (int i = 0; i < n; ++i) ++perFace[b.TabDefBuf[static_cast<std::size_t>(i)]];
    std::map<int, int> hist;
    for (auto [face, count] : perFace) {
        EXPECT_NE(std::find(b.TabDefInit.begin(), b.TabDefInit.begin() + kFaceCount, face),
                  b.TabDefInit.begin() + kFaceCount)
            << "dealt face " << face << " is no face code";
        ++hist[count];
    }
    return hist;
}

TEST(BoardDeal, DealCountsPerTileCount) {
    struct Case {
        int tiles;
        std::map<int, int> histogram;
        const char* log;
    };
    // Faces go out in fours, with a remainder of two as one pair, until all 34 faces have four,
    // which is 136 tiles. The rest is spread in pairs: 140 - 136 = 4 gives two faces six each. 230
    // lies past 34 * 6 = 204, so the 26 tiles over lift 13 faces from six to eight.
    const Case cases[] = {
        {58, {{4, 14}, {2, 1}}, nullptr},
        {84, {{4, 21}}, nullptr},
        {98, {{4, 24}, {2, 1}}, nullptr},
        {140, {{4, 32}, {6, 2}}, "info: Amount204 140"},
        {230, {{6, 21}, {8, 13}}, "info: Amount272 230"},
    };
    for (const Case& c : cases) {
        BoardWorld w;
        LogCapture log;
        w.board->SetLevel0(c.tiles);
        EXPECT_EQ(FaceHistogram(*w.board, c.tiles), c.histogram) << c.tiles << " tiles";
        if (c.log) {
            EXPECT_TRUE(log.Has(c.log)) << c.log;
        }
    }
}

TEST(BoardDeal, DealFollowsTheSeed) {
    auto deal = [](std::uint64_t seed) {
        BoardWorld w;
        // Seeded after the world is built, so draws made during set-up cannot shift the deal.
        Random::Seed(seed);
        w.board->SetLevel0(84);
        return std::vector<int>(w.board->TabDefBuf.begin(), w.board->TabDefBuf.begin() + 84);
    };
    EXPECT_EQ(deal(5), deal(5));
    EXPECT_NE(deal(5), deal(6));
}

TEST(BoardDeal, EveryLevelOfTheRandomSetAndTheLadderStartsFromItsTable) {
    struct Set {
        const char* message;
        int levels;
    };
    for (const Set& set : {Set{"StartRandom", 50}, Set{"StartChallenge", 100}}) {
        for (bool newVer : {false, true}) {
            for (int level = 0; level < set.levels; ++level) {
                // The ladder's 100 levels span two tables: level 49 reads index 49 of the first,
                // level 73 index 73 - 50 = 23 of the second. The random set reads one table
                // directly.
                const std::string& layout = std::string(set.message) == "StartRandom"
                                                ? LayoutOrEmpty(LevelRandTable::TabDef0(), level)
                                            : level < 50 ? LayoutOrEmpty(LevelCTable0::TabDef0(), level)
                                                         : LayoutOrEmpty(LevelCTable1::TabDef0(), level - 50);
                BoardWorld w;
                MenuScript::SelNewVer = newVer;
                SendMessage(w.scripts, set.message, level);
                SCOPED_TRACE(std::string(set.message) + " " + std::to_string(level));
                ASSERT_EQ(w.board->RunStep, 1000);
                EXPECT_EQ(MakeCube::CardDefAmount, DecodeLayout(layout).tiles);
            }
        }
    }
}

}  // namespace
}  // namespace cubi::test
