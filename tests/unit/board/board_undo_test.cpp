// Undo and redo on a real board, the refusals while it is busy, reshuffles as steps, and rebuilding a
// board from saved cells.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/board_probe.h"
#include "board_test_support.h"

namespace cubi::test {
namespace {

// Plays whole boards through match, undo, redo, reshuffle and restore, and compares them by their
// occupied cells. BoardUndoTest settles a fresh 84-tile board before each of its tests. The
// restore tests start a world of their own and leave it unsettled, because RestoreCells is
// accepted only before the level is built. A move enters through SeledObject by tile name, and
// frames must then run until HistoryBusy clears before Undo is accepted. SameCells sorts both
// lists, so the order in which the board reports its cells does not matter there.
bool SameCells(std::vector<CellFace> a, std::vector<CellFace> b) {
    auto key = [](const CellFace& c) { return std::tuple(c.x, c.y, c.z, c.face); };
    auto less = [&](const CellFace& p, const CellFace& q) { return key(p) < key(q); };
    std::sort(a.begin(), a.end(), less);
    std::sort(b.begin(), b.end(), less);
    return a == b;
}

// Taps the first free pair the independent probe finds, as the play input would.
void MatchAFreePair(BoardWorld& w) {
    const auto tiles = ProbeTilesOf(*w.board);
    const auto pairs = ProbeFreePairs(tiles);
    ASSERT_FALSE(pairs.empty());
    // The pairs hold indices into tiles, so both must come from the same snapshot of the board.
    const ProbeTile& a = tiles[static_cast<std::size_t>(pairs[0].first)];
    const ProbeTile& b = tiles[static_cast<std::size_t>(pairs[0].second)];
    w.board->SeledObject(w.TileAt(a.x, a.y, a.z)->name());
    // The second tile is looked up only after the first tap, so that tap must leave its cell
    // filled.
    w.board->SeledObject(w.TileAt(b.x, b.y, b.z)->name());
}

// Runs at most 600 frames, ten seconds at the default step. A failed ASSERT here leaves only this
// helper; the calling test carries on with a board that is still busy.
void SettleMoves(BoardWorld& w) {
    for (int i = 0; i < 600 && w.board->HistoryBusy(); ++i) w.Frames(1);
    ASSERT_FALSE(w.board->HistoryBusy());
}

// GoogleTest builds a new fixture for each test, so every one gets its own BoardWorld, which
// resets the game statics and seeds Random with 1.
class BoardUndoTest : public ::testing::Test {
  protected:
    void SetUp() override { w.StartAndSettle(kExample84); }
    BoardWorld w;
};

TEST_F(BoardUndoTest, UndoPutsThePairBackWithItsFacesAndRedoTakesItAgain) {
    SettleMoves(w);
    const auto start = w.board->OccupiedCells();
    // Kept to check that Undo restores the per-cell EnChk values as well as the tiles.
    const auto freeAtStart = w.board->childCubeObjEnChk;
    MatchAFreePair(w);
    SettleMoves(w);
    const auto afterMatch = w.board->OccupiedCells();
    ASSERT_EQ(afterMatch.size(), start.size() - 2);
    EXPECT_EQ(MakeCube::CardAmount, 82);

    ASSERT_TRUE(w.board->Undo());
    EXPECT_TRUE(SameCells(w.board->OccupiedCells(), start));
    EXPECT_EQ(MakeCube::CardAmount, 84);
    EXPECT_EQ(w.board->childCubeObjEnChk, freeAtStart);
    // Every tile is a live object named after its cell, so taps reach the returned pair.
    for (const CellFace& c : start) {
        Object* tile = w.TileAt(c.x, c.y, c.z);
        ASSERT_NE(tile, nullptr);
        // The lookup leaves the cell it found in the TouchLoc fields, so it has to succeed before
        // they are compared. A tile still carrying another cell's name would show up here.
        ASSERT_TRUE(w.board->GetTouchedIndexXY(tile->name())) << tile->name();
        EXPECT_EQ(std::tuple(w.board->TouchLocXR, w.board->TouchLocYR, w.board->TouchLocZR),
                  std::tuple(c.x, c.y, c.z));
    }
    EXPECT_FALSE(w.board->Undo()) << "nothing before the first match";

    ASSERT_TRUE(w.board->Redo());
    // Undo was checked with no frame run in between; a redone match is given frames to finish
    // first.
    SettleMoves(w);
    EXPECT_TRUE(SameCells(w.board->OccupiedCells(), afterMatch));
    EXPECT_EQ(MakeCube::CardAmount, 82);
    EXPECT_FALSE(w.board->Redo());
}

TEST_F(BoardUndoTest, RefusedWhileTheBoardIsBusy) {
    SettleMoves(w);
    MatchAFreePair(w);
    // Taken while the pair is still shrinking, yet compared again after settling: a matched pair
    // leaves the occupied cells at once, not when its animation ends.
    const auto cells = w.board->OccupiedCells();
    EXPECT_FALSE(w.board->Undo()) << "the pair is still shrinking";
    SettleMoves(w);
    struct Busy {
        const char* what;
        float MakeCube::*field;
    };
    for (const Busy& b :
         {Busy{"gliding", &MakeCube::MoveTime}, Busy{"free pass pending", &MakeCube::MaskCanbeSelectTime}}) {
        // No frame runs between setting and clearing the timer, so each refusal comes from this
        // one field alone.
        w.board->*b.field = 0.5f;
        EXPECT_FALSE(w.board->Undo()) << b.what;
        w.board->*b.field = 0.0f;
    }
    // These two are static, so plain pointers reach them where the fields above need pointers to
    // members.
    for (float* f : {&MakeCube::BusyTime, &MakeCube::RepTime}) {
        *f = 0.5f;
        EXPECT_FALSE(w.board->Undo());
        *f = -0.01f;
    }
    EXPECT_TRUE(SameCells(w.board->OccupiedCells(), cells));
    // Shows that the refused calls did not use up the step.
    EXPECT_TRUE(w.board->Undo());
}

TEST_F(BoardUndoTest, AReshuffleIsAStepOfItsOwnExceptOnTheFirstDeal) {
    SettleMoves(w);
    // A re-deal before any move only replaces a deal with nothing to play.
    MakeCube::RepTime = 0.01f;
    // The 0.01 set above is shorter than one 1/60 s frame, so the re-deal falls due in the first
    // frame run here.
    SettleMoves(w);
    EXPECT_FALSE(w.board->history.CanUndo());

    MatchAFreePair(w);
    SettleMoves(w);
    const auto beforeShuffle = w.board->OccupiedCells();
    MakeCube::RepTime = 0.01f;
    SettleMoves(w);
    const auto shuffled = w.board->OccupiedCells();
    // One step for the match and one for the reshuffle; the re-deal before the first move added
    // none.
    ASSERT_EQ(w.board->history.undoSteps().size(), 2u);
    // Were the two deals equal, the comparisons after Undo and Redo would prove nothing.
    ASSERT_NE(shuffled, beforeShuffle);

    ASSERT_TRUE(w.board->Undo());
    SettleMoves(w);
    // Compared without SameCells, so the cells must also come back in the same order.
    EXPECT_EQ(w.board->OccupiedCells(), beforeShuffle);
    ASSERT_TRUE(w.board->Redo());
    SettleMoves(w);
    EXPECT_EQ(w.board->OccupiedCells(), shuffled);
    // The glide ends with every tile at home in the cell it was given, named after it.
    for (const CellFace& c : shuffled) {
        Object* tile = w.TileAt(c.x, c.y, c.z);
        ASSERT_NE(tile, nullptr);
        EXPECT_LT(Vector3::Distance(tile->position(), w.board->HomePosition(c.x, c.y, c.z)), 1e-4f);
    }
}

TEST(BoardRestoreTest, RebuildsExactlyTheSavedCells) {
    BoardWorld w;
    ASSERT_TRUE(w.Start(kExample84));
    std::vector<CellFace> all;
    // Searches the whole grid for the cells marked 35, the mark of a place the layout fills. The
    // marks are there as soon as the level has started, before the tiles are built.
    for (int z = 0; z < kBoardGrid; ++z)
        for (int y = 0; y < kBoardGrid; ++y)
            for (int x = 0; x < kBoardGrid; ++x)
                if (w.board->childCubeObjLoc[static_cast<std::size_t>(BoardCell(x, y, z))] == 35)
                    all.push_back({x, y, z, 0});
    ASSERT_EQ(all.size(), 84u);
    // 40 tiles: the first 20 faces twice each.
    std::vector<CellFace> saved;
    // Halving the index gives each face an even count: cells 0 and 1 take face entry 0, cells 38
    // and 39 entry 19.
    for (std::size_t i = 0; i < 40; ++i)
        saved.push_back({all[i].x, all[i].y, all[i].z, w.board->TabDefInit[i / 2]});
    std::string why;
    ASSERT_TRUE(w.board->RestoreCells(saved, why)) << why;
    // RestoreCells has only accepted the list so far; the board is complete once StartFlag is set.
    for (int i = 0; i < 2000 && !MakeCube::StartFlag; ++i) w.Frames(1);
    EXPECT_TRUE(SameCells(w.board->OccupiedCells(), saved));
    EXPECT_EQ(MakeCube::CardAmount, 40);
    int objects = 0;
    // Walks the tile numbers, which start at 1, rather than the cells, so an object left over for
    // one of the 44 unused places would be counted.
    for (int n = 1; n < kBoardObjects; ++n) objects += w.board->Tile(n) != nullptr;
    EXPECT_EQ(objects, 40);
}

TEST(BoardRestoreTest, RefusesCellsThatDoNotFitTheLayout) {
    BoardWorld w;
    ASSERT_TRUE(w.Start(kExample84));
    CellFace a{}, b{};
    int found = 0;
    for (int z = 0; z < kBoardGrid; ++z)
        for (int y = 0; y < kBoardGrid; ++y)
            for (int x = 0; x < kBoardGrid; ++x)
                if (found < 2 && w.board->childCubeObjLoc[static_cast<std::size_t>(BoardCell(x, y, z))] == 35)
                    (found++ == 0 ? a : b) = {x, y, z, 1};
    ASSERT_EQ(found, 2);
    const CellFace empty{0, 0, 0, 1};
    CellFace odd = b;
    // Faces 1 and 2 now occur once each. The total of two is even, so only the count per face can
    // refuse the list.
    odd.face = 2;
    CellFace faceless = b;
    faceless.face = 99;
    // Both cells carry face 99, which keeps its count even and leaves the missing tile as the only
    // ground for refusal.
    CellFace facelessA = a;
    facelessA.face = 99;
    struct Case {
        const char* what;
        std::vector<CellFace> cells;
        const char* reason;
    } cases[] = {
        {"nothing", {}, "0 tiles"},
        {"an odd count", {a}, "1 tiles"},
        {"a cell of no tile", {a, empty}, "holds no tile"},
        {"a cell twice", {a, a}, "named twice"},
        {"a face without a tile", {facelessA, faceless}, "has no tile"},
        {"an odd face", {a, odd}, "odd number"},
        {"outside the grid", {a, {25, 1, 1, 1}}, "outside the layout"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(w.board->RestoreCells(c.cells, why)) << c.what;
        // Matching the reason makes sure a case is not refused by some other check.
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    }
    // Nothing of those stayed pending: the level is built in full.
    for (int i = 0; i < 2000 && !MakeCube::StartFlag; ++i) w.Frames(1);
    EXPECT_EQ(w.board->OccupiedCells().size(), 84u);
    std::string why;
    // Two different filled cells with the same face would fit the layout, so only the timing is
    // left to refuse them.
    EXPECT_FALSE(w.board->RestoreCells({a, b}, why)) << "the level is built already";
}

TEST(BoardHistoryTest, ANewMoveEndsRedoAndStepsComeBackInOrder) {
    BoardHistory h;
    const BoardStep one{BoardStep::Kind::Match, {{1, 1, 1, 1}, {2, 1, 1, 1}}, {}};
    const BoardStep two{BoardStep::Kind::Reshuffle, {{3, 1, 1, 2}}, {{3, 1, 1, 5}}};
    h.Push(one);
    h.Push(two);
    EXPECT_EQ(h.TakeUndo(), two);
    EXPECT_EQ(h.TakeUndo(), one);
    EXPECT_EQ(h.TakeUndo(), std::nullopt);
    EXPECT_EQ(h.TakeRedo(), one);
    // NextRedo looks at the step without taking it, so step two is still waiting when the push
    // below drops it.
    ASSERT_NE(h.NextRedo(), nullptr);
    EXPECT_EQ(*h.NextRedo(), two);
    h.Push(two);
    EXPECT_FALSE(h.CanRedo());
    // Step one came back through TakeRedo and step two was pushed again, which makes two.
    EXPECT_EQ(h.undoSteps().size(), 2u);
}

}  // namespace
}  // namespace cubi::test
