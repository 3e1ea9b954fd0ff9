// Keyboard play on a real board: the ring starts on a free tile, Tab walks round the free tiles and
// Shift+Tab back, Enter taps the ringed tile unless the board is busy, a pointer press hides the ring;
// and the play keys stand for the HUD's buttons, only while the level is played.
#include "play/tile_focus.h"

#include <set>
#include <tuple>

#include "board/board_probe.h"
#include "play/free_look_cam.h"
#include "tests/unit/play/play_test_support.h"

namespace cubi::test {
namespace {

using play::TileFocus;

void Press(PlayWorld& w, Key k, bool shift = false) {
    if (shift) Input::FeedKey(Key::Shift, true);
    Input::FeedKey(k, true);
    w.Frames(1);
    Input::FeedKey(k, false);
    if (shift) Input::FeedKey(Key::Shift, false);
    w.Frames(1);
}

std::tuple<int, int, int> Focus() {
    return {TileFocus::FocusX, TileFocus::FocusY, TileFocus::FocusZ};
}

bool FocusIsFree(MakeCube& board) {
    const auto tiles = ProbeTilesOf(board);
    const auto free = ProbeFreeTiles(tiles);
    for (std::size_t i = 0; i < tiles.size(); ++i)
        if (std::tuple{tiles[i].x, tiles[i].y, tiles[i].z} == Focus()) return free[i];
    return false;
}

int FreeCount(MakeCube& board) {
    int n = 0;
    for (bool f : ProbeFreeTiles(ProbeTilesOf(board))) n += f ? 1 : 0;
    return n;
}

struct TileFocusTest : ::testing::Test {
    PlayWorld w;
    void SetUp() override {
        w.UntilPlay();
        ASSERT_TRUE(w.FramesUntil([] { return MakeCube::StartFlag && MakeCube::BusyTime <= 0; }, 20.0f));
        w.Seconds(2.0f);  // the view settles on the shape
    }
};

TEST_F(TileFocusTest, TabWalksRoundTheFreeTilesAndEnterTapsTheOneRinged) {
    EXPECT_EQ(TileFocus::FocusX, -1);
    Press(w, Key::Tab);  // shows the ring only
    ASSERT_GE(TileFocus::FocusX, 0);
    MakeCube& board = *w.board();
    EXPECT_TRUE(FocusIsFree(board));
    const auto start = Focus();
    const int free = FreeCount(board);
    std::set<std::tuple<int, int, int>> seen{start};
    for (int i = 1; i < free; ++i) {
        Press(w, Key::Tab);
        EXPECT_TRUE(FocusIsFree(board));
        seen.insert(Focus());
    }
    EXPECT_EQ(static_cast<int>(seen.size()), free) << "each free tile once in a round";
    const auto last = Focus();
    Press(w, Key::Tab);
    EXPECT_EQ(Focus(), start) << "the round closes";
    Press(w, Key::Tab, true);
    EXPECT_EQ(Focus(), last) << "Shift+Tab steps back";

    const auto [x, y, z] = Focus();
    const std::string name =
        board.Tile(board.childCubeObjIdx[static_cast<std::size_t>(BoardCell(x, y, z))])->name();
    Press(w, Key::Enter);
    EXPECT_EQ(MakeCube::SeledCount, 1);
    EXPECT_EQ(board.SeledName0, name);

    // A busy board refuses the key as it refuses a tap.
    w.Seconds(0.5f);
    Press(w, Key::Tab);
    MakeCube::BusyTime = 1.0f;
    Press(w, Key::Enter);
    EXPECT_EQ(MakeCube::SeledCount, 1);
    EXPECT_EQ(board.SeledName0, name);

    // The pointer takes over: the ring goes.
    Input::FeedPointerPosition({5, 5});
    Input::FeedPointerButton(0, true);
    w.Frames(1);
    Input::FeedPointerButton(0, false);
    w.Frames(1);
    EXPECT_EQ(TileFocus::FocusX, -1);
}

TEST_F(TileFocusTest, ArrowsMoveTheRingAcrossTheScreen) {
    Press(w, Key::Left);
    ASSERT_GE(TileFocus::FocusX, 0);
    // Walking right from the free tile nearest the middle, the ring's tile moves right on screen at each
    // step until nothing lies further that way.
    Camera* cam = w.world.Find("Cameras/FreeLookCameraRig/Pivot/MainCamera")->camera.get();
    MakeCube& board = *w.board();
    auto screenX = [&] {
        const auto [x, y, z] = Focus();
        Object* t = board.Tile(board.childCubeObjIdx[static_cast<std::size_t>(BoardCell(x, y, z))]);
        return cam->WorldToScreenPoint(t->position()).x;
    };
    int moves = 0;
    for (int i = 0; i < 40; ++i) {
        const float before = screenX();
        const auto was = Focus();
        Press(w, Key::Right);
        if (Focus() == was) break;
        EXPECT_GT(screenX(), before);
        ++moves;
    }
    EXPECT_GT(moves, 0);
    const auto end = Focus();
    Press(w, Key::Right);
    EXPECT_EQ(Focus(), end) << "at the right edge the ring stays";
}

TEST_F(TileFocusTest, PausedTheRingHidesAndTheKeyThatResumesDoesNothingElse) {
    Press(w, Key::Tab);
    ASSERT_GE(TileFocus::FocusX, 0);
    w.Seconds(0.6f);
    Press(w, Key::P);
    ASSERT_TRUE(w.play()->Paused);
    EXPECT_EQ(TileFocus::FocusX, -1);
    const int hints = PlayScript::HintCount;
    Press(w, Key::Tab);  // resumes, and only that
    EXPECT_FALSE(w.play()->Paused);
    EXPECT_EQ(TileFocus::FocusX, -1);
    w.Seconds(0.4f);
    Press(w, Key::H);
    w.Seconds(0.2f);
    EXPECT_EQ(PlayScript::HintCount, hints - 1);
    Press(w, Key::Tab);
    EXPECT_GE(TileFocus::FocusX, 0);
}

TEST(TileFocusKeys, PlayKeysStandForTheHudButtonsOnlyDuringPlay) {
    PlayWorld w(PlayWorld::Options{.realBoard = false});
    Press(w, Key::H);
    EXPECT_EQ(w.recorder()->hints, 0) << "before play begins";
    w.UntilPlay();
    w.Seconds(0.6f);
    Press(w, Key::H);
    EXPECT_EQ(w.recorder()->hints, 1);
    w.Seconds(0.6f);
    Press(w, Key::R);
    EXPECT_EQ(w.recorder()->reshuffles, 1);
    w.Seconds(0.6f);
    Press(w, Key::Plus);
    EXPECT_GT(w.play()->SetZoomInTime, 0.0f);
    w.Seconds(0.6f);
    Press(w, Key::Minus);
    EXPECT_GT(w.play()->SetZoomOutTime, 0.0f);

    // Held turn and tilt keys move the view like a drag, each its own way, and stop when let go.
    const struct {
        Key key;
        float* value;
        float sign;
    } turns[] = {{Key::E, &FreeLookCam::RotXVal, 1},
                 {Key::Q, &FreeLookCam::RotXVal, -1},
                 {Key::W, &FreeLookCam::RotYVal, 1},
                 {Key::S, &FreeLookCam::RotYVal, -1}};
    for (const auto& t : turns) {
        Input::FeedKey(t.key, true);
        w.Frames(3);
        EXPECT_GT(*t.value * t.sign, 0.0f);
        Input::FeedKey(t.key, false);
        w.Frames(2);
        EXPECT_EQ(*t.value, 0.0f);
    }
}

}  // namespace
}  // namespace cubi::test
