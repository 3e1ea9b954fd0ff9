// Taps: parsing tile names, selection, matching and removal, the shake of blocked tiles, and the taps
// the board must ignore.
#include "board_test_support.h"

namespace cubi::test {
namespace {

// A built board whose faces the test chooses: a row of free and blocked tiles on one layer.
//   row 1: a . a . b b b . b   (x = 1..9; the middle b at x = 6 is blocked along x)
struct TapBoard : BoardWorld {
    TapBoard() : BoardWorld(/*withPath=*/false) {
        EXPECT_TRUE(Start("#.#.###.#-/z"));
        Frames(1);              // tiles created under the inactive parent
        mast->SetActive(true);  // found by name only once active
        Type(1, 3, 1) = 1;
        Type(3, 3, 1) = 1;
        Type(5, 3, 1) = Type(6, 3, 1) = Type(7, 3, 1) = Type(9, 3, 1) = 2;
        MakeCube::StartFlag = true;
    }
    void Tap(int x, int y, int z) { SendMessage(scripts, "SeledObject", TileAt(x, y, z)->name()); }
};

TEST(BoardSelection, ParsesTileNames) {
    struct Case {
        const char* name;
        bool ok;
        int x = 0, y = 0, z = 0;
    };
    const Case cases[] = {
        {"MJ:5:12:3:10", true, 12, 3, 10},
        {"MJ:0:1:3:9", true, 1, 3, 9},
        {"MJ:7:1:3:1x", true, 1, 3, 1},    // z takes a second character only if it is a digit
        {"MJ:7:123:3:1", true, 12, 3, 1},  // at most two digits
        {"MJ:1:2:3:", false},              // nothing after the last separator
        {"MJ:1:a:3:4", false},             // not a number
        {"MJ:1:25:3:4", false},            // outside the grid
        {"MJ:1:2:3", false},               // three separators
        {"MJMask0", false},
    };
    BoardWorld w;
    for (const Case& c : cases) {
        w.board->TouchLocXR = w.board->TouchLocYR = w.board->TouchLocZR = -7;
        EXPECT_EQ(w.board->GetTouchedIndexXY(c.name), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(w.board->TouchLocXR, c.x) << c.name;
            EXPECT_EQ(w.board->TouchLocYR, c.y) << c.name;
            EXPECT_EQ(w.board->TouchLocZR, c.z) << c.name;
        }
    }
}

TEST(BoardSelection, SelectReselectAndMatch) {
    TapBoard b;
    MakeCube& m = *b.board;
    b.board->ShowHintTime = 5.0f;
    b.Tap(1, 3, 1);
    EXPECT_EQ(MakeCube::SeledCount, 1);
    EXPECT_EQ(m.SeledName0, b.TileAt(1, 3, 1)->name());
    EXPECT_TRUE(m.childCubeMask0->activeSelf());
    EXPECT_EQ(m.childCubeMask0->position(), b.TileAt(1, 3, 1)->position());
    EXPECT_FLOAT_EQ(m.ShowHintTime, 0.3f) << "a tap on a free tile shortens a shown hint";

    b.Tap(1, 3, 1);  // the selected tile again: nothing changes
    EXPECT_EQ(MakeCube::SeledCount, 1);
    EXPECT_EQ(m.TouchLocX0, 1);

    b.Tap(5, 3, 1);  // another face: it becomes the selection
    EXPECT_EQ(MakeCube::SeledCount, 1);
    EXPECT_EQ(m.TouchLocX0, 5);
    EXPECT_EQ(m.childCubeMask0->position(), b.TileAt(5, 3, 1)->position());

    b.Tap(1, 3, 1);
    Object* first = b.TileAt(1, 3, 1);
    Object* second = b.TileAt(3, 3, 1);
    const int n1 = b.Idx(1, 3, 1), n2 = b.Idx(3, 3, 1);
    const Vector3 p2 = second->position();
    b.Tap(3, 3, 1);  // same face: the pair goes
    EXPECT_EQ(MakeCube::SeledCount, 0);
    EXPECT_EQ(MakeCube::CardAmount, 4);
    EXPECT_FLOAT_EQ(m.MaskCanbeSelectTime, 0.01f);
    EXPECT_EQ(first->name(), "Deaded" + std::to_string(n1));
    EXPECT_EQ(second->name(), "Deaded" + std::to_string(n2));
    EXPECT_EQ(b.Idx(1, 3, 1), -1);
    EXPECT_EQ(b.Type(3, 3, 1), -1);
    EXPECT_FALSE(m.childCubeMask0->activeSelf());
    EXPECT_EQ(m.SeledPos1, p2);
    ASSERT_TRUE(m.SeledExp);
    EXPECT_EQ(m.SeledExp->position(), p2 - Vector3(0, 0, 0.8f));

    // The pair shrinks for 0.5 s (0.1144 per second in each component), then goes with its twins.
    const float scale0 = first->localScale().x;
    b.Frames(15, 1.0f / 60.0f);
    EXPECT_NEAR(first->localScale().x, scale0 - 0.25f * 3.2f * 2.75f * 0.013f, 1e-4f);
    b.Frames(20, 1.0f / 60.0f);
    EXPECT_FALSE(m.childCubeObj[static_cast<std::size_t>(n1)]);
    EXPECT_FALSE(m.childCubeObjDark[static_cast<std::size_t>(n2)]);
    EXPECT_EQ(m.childPreRemovedCubeIdx[0], -1);
}

TEST(BoardSelection, LastPairEndsTheLevel) {
    BoardWorld w(/*withPath=*/false);
    ASSERT_TRUE(w.Start("#.#-/z"));
    w.Frames(1);
    w.mast->SetActive(true);
    MakeCube::StartFlag = true;
    SendMessage(w.scripts, "SeledObject", w.TileAt(1, 3, 1)->name());
    SendMessage(w.scripts, "SeledObject", w.TileAt(3, 3, 1)->name());
    EXPECT_EQ(MakeCube::CardAmount, 0);
    EXPECT_FLOAT_EQ(w.board->FinalDelayTime, 0.5f);
    EXPECT_FLOAT_EQ(MakeCube::BusyTime, 2.0f);
    EXPECT_FLOAT_EQ(w.board->MaskCanbeSelectTime, 0.0f);
    w.Frames(1, 0.25f);
    EXPECT_FALSE(MakeCube::FinalFlag);
    w.Frames(1, 0.25f);  // 0.5 - 0.25 - 0.25 = 0: fires at <= 0
    EXPECT_TRUE(MakeCube::FinalFlag);
}

TEST(BoardSelection, BlockedTileShakesAlongItsBlockedAxis) {
    TapBoard b;
    MakeCube& m = *b.board;
    b.Tap(5, 3, 1);  // keep a selection: a blocked tap must not change it
    Object* blocked = b.TileAt(6, 3, 1);
    const Vector3 origin = blocked->position();
    b.Tap(6, 3, 1);
    EXPECT_EQ(MakeCube::SeledCount, 1);
    EXPECT_EQ(m.TouchLocX0, 5);
    ASSERT_TRUE(m.ShakeCubeExist[0]);
    EXPECT_EQ(m.ShakeCubeIdx[0], b.Idx(6, 3, 1));
    EXPECT_EQ(m.ShakeCubeShiftPos[0], Vector3(0.02f, 0, 0)) << "blocked along x";

    b.Frames(3);
    b.Tap(6, 3, 1);  // already shaking: no second slot, no restart
    EXPECT_FALSE(m.ShakeCubeExist[1]);
    EXPECT_EQ(m.ShakeCubeCount[0], 0);

    float maxX = origin.x, minX = origin.x;
    for (int i = 0; i < 200 && m.ShakeCubeExist[0]; ++i) {
        b.Frames(1);
        maxX = std::max(maxX, blocked->position().x);
        minX = std::min(minX, blocked->position().x);
        EXPECT_EQ(blocked->position().z, origin.z);
    }
    EXPECT_FALSE(m.ShakeCubeExist[0]);
    EXPECT_NEAR(maxX - origin.x, 0.02f, 1e-4f);
    EXPECT_NEAR(origin.x - minX, 0.04f, 1e-4f);
    EXPECT_EQ(blocked->position(), origin);
    EXPECT_EQ(m.ShakeCubeCount[0], 7);
}

TEST(BoardSelection, TapsThatAreIgnored) {
    TapBoard b;
    const std::string blockedName = b.TileAt(6, 3, 1)->name();
    const std::string names[] = {
        "MJMask0",    "Deaded3", "Scripts", "", "MJ:1:2:3:", "MJ:9:99:3:1",
        "MJ:0:4:3:1",  // no object has that name (and its cell is empty)
    };
    for (const std::string& n : names) {
        SendMessage(b.scripts, "SeledObject", n);
        EXPECT_EQ(MakeCube::SeledCount, 0) << n;
        EXPECT_FALSE(b.board->ShakeCubeExist[0]) << n;
    }
    // An object named like a tile whose cell holds none.
    Object* impostor = b.world.Create("MJ:9:2:3:1");
    (void)impostor;
    SendMessage(b.scripts, "SeledObject", "MJ:9:2:3:1");
    EXPECT_EQ(MakeCube::SeledCount, 0);
    EXPECT_FALSE(b.board->ShakeCubeExist[0]);
    EXPECT_EQ(MakeCube::CardAmount, 6);
}

}  // namespace
}  // namespace cubi::test
