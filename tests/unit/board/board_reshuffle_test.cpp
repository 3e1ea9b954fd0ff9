// Re-deal, glide, the automatic reshuffle and its stuck end, the reshuffle and hint requests, and the
// countdowns of the driver.
#include <algorithm>
#include <map>

#include "board_test_support.h"
#include "frontend/state/play_state.h"

namespace cubi::test {
namespace {

// A built, landed board without flights, ready for play.
struct PlayBoard : BoardWorld {
    explicit PlayBoard(const std::string& layout) : BoardWorld(/*withPath=*/false) { StartAndSettle(layout); }
    std::map<int, int> CellsToNumbers() {
        std::map<int, int> out;
        for (int c = 0; c < kBoardCells; ++c)
            if (board->childCubeObjIdx[static_cast<std::size_t>(c)] >= 1)
                out[c] = board->childCubeObjIdx[static_cast<std::size_t>(c)];
        return out;
    }
};

TEST(BoardReshuffle, RedealKeepsCellsAndGlidesTilesHome) {
    PlayBoard b(kExample84);
    LogCapture log;
    const auto before = b.CellsToNumbers();
    std::map<int, Vector3> oldPos;
    std::multiset<int> facesBefore;
    for (auto [cell, n] : before) {
        oldPos[n] = b.board->Tile(n)->position();
        facesBefore.insert(b.board->childCubeObjType[static_cast<std::size_t>(cell)]);
    }
    b.board->RandomStartup();
    const auto after = b.CellsToNumbers();
    std::multiset<int> facesAfter;
    int moved = 0;
    ASSERT_EQ(after.size(), before.size());
    for (auto [cell, n] : after) {
        ASSERT_TRUE(before.count(cell)) << "a re-deal only uses occupied cells";
        facesAfter.insert(b.board->childCubeObjType[static_cast<std::size_t>(cell)]);
        const int x = cell % 20, y = (cell / 20) % 20, z = cell / 400;
        EXPECT_EQ(b.board->Tile(n)->name(), "MJ:" + std::to_string(n) + ":" + std::to_string(x) + ":" +
                                                std::to_string(y) + ":" + std::to_string(z));
        EXPECT_EQ(b.board->childCubeObjOrgPos[static_cast<std::size_t>(cell)], oldPos[n]);
        EXPECT_FLOAT_EQ(b.board->childCubeObjDistance[static_cast<std::size_t>(cell)],
                        Vector3::Distance(oldPos[n], b.board->HomePosition(x, y, z)));
        moved += before.at(cell) != n;
    }
    EXPECT_EQ(facesAfter, facesBefore) << "faces travel with their tiles";
    EXPECT_GT(moved, 40);
    EXPECT_TRUE(log.Has("info: RandomStartup"));
    EXPECT_FLOAT_EQ(b.board->MoveTime, 1.25f);
    EXPECT_FLOAT_EQ(b.board->MoveSpeed, 3.5f);

    // 1 / (3.5 * 1.5) s later every tile and twin is home; when the glide's time runs out they sit
    // exactly on it.
    b.Frames(12, 1.0f / 60.0f);
    for (auto [cell, n] : after) {
        const Vector3 home = b.board->HomePosition(cell % 20, (cell / 20) % 20, cell / 400);
        EXPECT_LT(Vector3::Distance(b.board->Tile(n)->position(), home), 1e-4f);
    }
    b.Frames(70, 1.0f / 60.0f);
    EXPECT_LE(b.board->MoveTime, 0.0f);
    for (auto [cell, n] : after) {
        const Vector3 home = b.board->HomePosition(cell % 20, (cell / 20) % 20, cell / 400);
        EXPECT_EQ(b.board->Tile(n)->position(), home);
        EXPECT_EQ(b.board->DarkTwin(n)->position(), home);
        EXPECT_EQ(b.board->childCubeObjOrgPos[static_cast<std::size_t>(cell)], home);
    }
}

TEST(BoardReshuffle, AutomaticReshuffleStopsAtTheFirstFreePair) {
    PlayBoard b(kExample84);
    LogCapture log;
    MakeCube::RepTime = 0.01f;
    b.Frames(1);
    EXPECT_EQ(log.Count("info: RandomStartup"), 1) << "this board has free pairs after any deal";
    EXPECT_GE(b.board->enPairHitX1, 0);
}

TEST(BoardReshuffle, StuckBoardStaysStuckAfter130Attempts) {
    PlayBoard b(kExample58);
    // Every tile a face of its own: no deal can make a free pair.
    int code = 100;
    for (int& t : b.board->childCubeObjType)
        if (t >= 1) t = code++;
    LogCapture log;
    MakeCube::RepTime = 0.01f;
    b.Frames(1);
    EXPECT_EQ(log.Count("info: RandomStartup"), 130);
    EXPECT_EQ(b.board->enPairHitX1, -1);
    EXPECT_LE(MakeCube::RepTime, 0.0f) << "nothing re-arms the automatic reshuffle";
    b.Frames(200);
    EXPECT_EQ(log.Count("info: RandomStartup"), 130);
}

TEST(BoardReshuffle, StartupWithoutFreePairReshufflesAfter03Seconds) {
    BoardWorld w(/*withPath=*/false);
    ASSERT_TRUE(w.Start(kExample58));
    w.Frames(1);
    int code = 100;
    for (int& t : w.board->childCubeObjType)
        if (t >= 1) t = code++;
    while (!MakeCube::StartFlag) w.Frames(1);
    EXPECT_FLOAT_EQ(MakeCube::RepTime, 0.3f);
}

TEST(BoardReshuffle, RequestsRespectBusyTimeAndAllowances) {
    struct Case {
        const char* what;
        float busy;
        int hints, reshuffles;
        bool noPair;
        bool hintTaken, reshuffleTaken;
    };
    const Case cases[] = {
        {"allowed", -0.01f, 2, 2, false, true, true},
        {"busy", 0.2f, 2, 2, false, false, false},
        {"nothing left", -0.01f, 0, 0, false, false, false},
        {"no free pair found last time", -0.01f, 2, 2, true, false, true},
    };
    for (const Case& c : cases) {
        PlayBoard b(kExample84);
        MakeCube::BusyTime = c.busy;
        PlayScript::HintCount = c.hints;
        PlayScript::ReshuffleCount = c.reshuffles;
        if (c.noPair) b.board->enPairHitX1 = -1;
        SendMessage(b.scripts, "SetHint", 0);
        EXPECT_EQ(PlayScript::HintCount, c.hints - (c.hintTaken ? 1 : 0)) << c.what;
        EXPECT_EQ(static_cast<bool>(b.board->childCubeHint0), c.hintTaken) << c.what;
        MakeCube::BusyTime = c.busy;  // a hint makes the board busy; the reshuffle case stands alone
        SendMessage(b.scripts, "SetReshuffle", 0);
        EXPECT_EQ(PlayScript::ReshuffleCount, c.reshuffles - (c.reshuffleTaken ? 1 : 0)) << c.what;
        if (c.reshuffleTaken) {
            EXPECT_FLOAT_EQ(MakeCube::RepTime, 0.5f);
            EXPECT_FLOAT_EQ(MakeCube::BusyTime, 1.2f);
            EXPECT_FALSE(b.board->childCubeHint0) << "a reshuffle takes the hint away";
        }
    }
}

TEST(BoardReshuffle, HintMarksTheStoredPairAndExpires) {
    PlayBoard b(kExample84);
    PlayScript::HintCount = 3;
    MakeCube::BusyTime = -0.01f;
    SendMessage(
        b.scripts, "SeledObject",
        b.board->Tile(b.Idx(b.board->enPairHitX1, b.board->enPairHitY1, b.board->enPairHitZ1))->name());
    ASSERT_EQ(MakeCube::SeledCount, 1);
    SendMessage(b.scripts, "SetHint");
    MakeCube& m = *b.board;
    ASSERT_TRUE(m.childCubeHint0 && m.childCubeHint1);
    EXPECT_EQ(m.childCubeHint0->position(), m.HomePosition(m.enPairHitX1, m.enPairHitY1, m.enPairHitZ1));
    EXPECT_EQ(m.childCubeHint1->position(), m.HomePosition(m.enPairHitX2, m.enPairHitY2, m.enPairHitZ2));
    EXPECT_EQ(m.childCubeHint0->parent(), b.mast);
    EXPECT_EQ(MakeCube::SeledCount, 0) << "a hint drops the selection";
    EXPECT_FALSE(m.childCubeMask0->activeSelf());
    EXPECT_FLOAT_EQ(m.ShowHintTime, 10.5f);
    EXPECT_FLOAT_EQ(MakeCube::BusyTime, 0.35f);

    // A second hint after the busy time replaces the markers and spends another.
    const ObjectRef first = m.childCubeHint0;
    b.Frames(30);
    SendMessage(b.scripts, "SetHint");
    EXPECT_EQ(PlayScript::HintCount, 1);
    EXPECT_FALSE(m.childCubeHint0 == first);
    b.Frames(1);
    EXPECT_FALSE(first) << "the old marker is gone";

    // A countdown that lands exactly on 0 has run out as much as one that passes it.
    m.ShowHintTime = 0.5f;
    b.Frames(1, 0.25f);
    EXPECT_TRUE(m.childCubeHint0);
    b.Frames(1, 0.25f);
    EXPECT_EQ(m.ShowHintTime, 0.0f);
    EXPECT_FALSE(m.childCubeHint0);
    EXPECT_FALSE(m.childCubeHint1);

    SendMessage(b.scripts, "SetHint");
    b.Frames(1);
    ASSERT_TRUE(m.childCubeHint0);
    m.ShowHintTime = 0.5f;
    b.Frames(1, 0.3f);
    EXPECT_TRUE(m.childCubeHint0);
    b.Frames(1, 0.3f);
    EXPECT_FALSE(m.childCubeHint0);
    EXPECT_FALSE(m.childCubeHint1);
}

TEST(BoardReshuffle, RemovalLeavingOneFreeTileSkipsTheSearch) {
    // Three tiles counted as four (a tile the grid never placed): after the pair goes one tile is left,
    // free, and the search that would find nothing does not run, so the stale pair stays for a hint.
    BoardWorld w(/*withPath=*/false);
    ASSERT_TRUE(w.Start("#.#.#.#-/z"));
    w.Frames(1);
    w.mast->SetActive(true);
    MakeCube::StartFlag = true;
    w.Type(1, 3, 1) = w.Type(3, 3, 1) = 1;
    w.Type(5, 3, 1) = 2;
    w.Type(7, 3, 1) = -1;
    w.Idx(7, 3, 1) = -1;
    w.board->MaskCanbeSelect();
    ASSERT_EQ(w.board->CheckAllEnPair(), 1);
    SendMessage(w.scripts, "SeledObject", w.TileAt(1, 3, 1)->name());
    SendMessage(w.scripts, "SeledObject", w.TileAt(3, 3, 1)->name());
    ASSERT_EQ(MakeCube::CardAmount, 2);
    w.Frames(1);
    EXPECT_FLOAT_EQ(w.board->MoveTime, 1.25f - 1.0f / 60.0f) << "the glide's time runs, nothing moves";
    EXPECT_FLOAT_EQ(w.board->MoveSpeed, 3.0f);
    EXPECT_FLOAT_EQ(MakeCube::BusyTime, 0.5f);
    EXPECT_LE(MakeCube::RepTime, 0.0f);
    EXPECT_EQ(w.board->enPairHitX1, 3) << "the pair of the previous search";
}

TEST(BoardReshuffle, RemovalLeavingNoFreePairArmsTheReshuffle) {
    PlayBoard b(kExample84);
    // Leave exactly one free pair: every other free tile gets a face of its own.
    b.board->MaskCanbeSelect();
    int code = 200;
    int kept = 0;
    for (int c = 0; c < kBoardCells; ++c) {
        if (b.board->childCubeObjEnChk[static_cast<std::size_t>(c)] != 1) continue;
        b.board->childCubeObjType[static_cast<std::size_t>(c)] = kept < 2 ? 7 : code++;
        ++kept;
    }
    b.board->ShowHintTime = 4.0f;
    b.board->MaskCanbeSelect();
    ASSERT_EQ(b.board->CheckAllEnPair(), 1);
    MakeCube& m = *b.board;
    const int x1 = m.enPairHitX1, y1 = m.enPairHitY1, z1 = m.enPairHitZ1;
    const int x2 = m.enPairHitX2, y2 = m.enPairHitY2, z2 = m.enPairHitZ2;
    SendMessage(b.scripts, "SeledObject", b.TileAt(x1, y1, z1)->name());
    SendMessage(b.scripts, "SeledObject", b.TileAt(x2, y2, z2)->name());
    ASSERT_EQ(MakeCube::CardAmount, 82);
    // Taps shortened the hint to 0.3; the pass in the next frame finds no pair and cuts it to 0.1.
    b.Frames(1);
    EXPECT_FLOAT_EQ(m.ShowHintTime, 0.1f);
    EXPECT_FLOAT_EQ(MakeCube::RepTime, 1.5f);
    EXPECT_FLOAT_EQ(MakeCube::BusyTime, 2.0f);
}

TEST(BoardReshuffle, BusyTimeCountsDownOnlyWhileNotNegative) {
    BoardWorld w;
    // A new board resets its flags and selection but not the countdowns the last level left.
    MakeCube::BusyTime = 2.0f;
    MakeCube::RepTime = -0.25f;
    MakeCube::FinalFlag = MakeCube::StartFlag = true;
    MakeCube::SeledCount = 1;
    w.board->Start();
    EXPECT_FALSE(MakeCube::FinalFlag);
    EXPECT_FALSE(MakeCube::StartFlag);
    EXPECT_EQ(MakeCube::SeledCount, 0);
    EXPECT_FLOAT_EQ(MakeCube::BusyTime, 2.0f);
    EXPECT_FLOAT_EQ(MakeCube::RepTime, -0.25f);
    EXPECT_FLOAT_EQ(w.board->FinalDelayTime, -1.0f);

    MakeCube::BusyTime = 0.02f;
    w.Frames(1, 0.05f);
    EXPECT_FLOAT_EQ(MakeCube::BusyTime, -0.03f);
    w.Frames(5, 0.05f);
    EXPECT_FLOAT_EQ(MakeCube::BusyTime, -0.03f);
}

}  // namespace
}  // namespace cubi::test
