// The tap planner on the first play scene: when the board takes taps, the pair it plans is a free pair
// whose tap points reach those very tiles, and turning the view leaves it as it was when nothing shows.
#include "app/tap_planner.h"

#include <gtest/gtest.h>

#include <functional>

#include "board/make_cube.h"
#include "content/content.h"
#include "frontend/menu_script.h"
#include "platform/core/camera.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/services/prefs.h"
#include "platform/services/random.h"
#include "platform/services/time.h"
#include "play/free_look_cam.h"
#include "tests/unit/support/statics_setup.h"

namespace cubi {
namespace {

// Each Frame advances the game by this much, so the frame counts below are sixtieths of a second.
constexpr float kDt = 1.0f / 60.0f;

// Loads the real play scene and runs it until the board accepts taps, so each test begins on a
// dealt board with the view at rest.
class TapPlanner : public ::testing::Test {
  protected:
    void SetUp() override {
        test::ResetGameStatics();
        Prefs::UseMemoryOnly();
        // A fixed seed makes the random draws, and with them a failure, repeatable.
        Random::Seed(1);
        Time::Reset();
        Input::Reset();
        Resources::Clear();
        // Registered after Resources::Clear, which would otherwise wipe them, and before the scene
        // is loaded.
        RegisterBoardResources();
        RegisterMainGameScene();
        Screen::width = 1280;
        Screen::height = 720;
        // Set after ResetGameStatics, which would undo them, and before the load, so that the
        // scene starts with these choices.
        MenuScript::SelNewVer = true;
        MenuScript::SelThemes = 10;
        world.LoadSceneNow("MainGame");
        board = FindBoard();
        // If this or the later assertion fails, googletest skips the test body but still calls
        // TearDown.
        ASSERT_NE(board, nullptr);
        // Stops at the first frame that takes taps; 900 frames are 15 s of game time, a limit that
        // turns a stuck board into a failure instead of a hang.
        for (int i = 0; i < 900 && !TakesTaps(*board); ++i) Frame();
        ASSERT_TRUE(TakesTaps(*board)) << "the board never took taps";
    }
    void TearDown() override {
        Input::Reset();
        world.ClearAll();
    }
    // Input moves on before the world does, so what a test has fed is in place when the game code
    // runs.
    void Frame() {
        Input::BeginFrame();
        world.RunFrame(kDt);
    }
    // The tap ray through p reaches tile (x, y, z) first.
    bool Reaches(Vector2 p, const ProbeTile& t) {
        RaycastHit hit;
        // The order matters: hit.object is looked at only once the ray has struck something.
        // Comparing it with the object in the tile's cell also rejects a tap that a nearer tile
        // would catch.
        return Physics::Raycast(MainCamera()->ScreenPointToRay(p), hit) &&
               hit.object == TileAt(*board, t.x, t.y, t.z);
    }

    World world;
    // Belongs to the world's scene, so it must not be used after world.ClearAll.
    MakeCube* board = nullptr;
};

TEST_F(TapPlanner, EachBusyStateRefusesTaps) {
    struct Case {
        const char* what;
        // std::function, since two of the rows capture the fixture to reach the board's own
        // fields; the others change static members.
        std::function<void()> make;
    };
    const Case cases[] = {
        {"not started", [] { MakeCube::StartFlag = false; }},
        {"busy", [] { MakeCube::BusyTime = 0.5f; }},
        {"re-dealing", [] { MakeCube::RepTime = 0.5f; }},
        {"marking free tiles", [this] { board->MaskCanbeSelectTime = 0.5f; }},
        {"tiles gliding", [this] { board->MoveTime = 0.5f; }},
    };
    for (const Case& c : cases) {
        // Each row's change is undone before the next, so a refusal is due to one state alone. No
        // frame runs in between, so the timers keep the values set here.
        const bool startFlag = MakeCube::StartFlag;
        const float busy = MakeCube::BusyTime, rep = MakeCube::RepTime;
        const float mask = board->MaskCanbeSelectTime, move = board->MoveTime;
        c.make();
        EXPECT_FALSE(TakesTaps(*board)) << c.what;
        MakeCube::StartFlag = startFlag, MakeCube::BusyTime = busy, MakeCube::RepTime = rep;
        board->MaskCanbeSelectTime = mask, board->MoveTime = move;
        EXPECT_TRUE(TakesTaps(*board)) << "after " << c.what;
    }
}

TEST_F(TapPlanner, PlansAFreePairWhoseTapsReachItsTiles) {
    const auto tiles = ProbeTilesOf(*board);
    const auto pairs = ProbeFreePairs(tiles);
    ASSERT_FALSE(pairs.empty());
    auto plan = FindTappablePair(*board, tiles, pairs);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->a.face, plan->b.face);
    EXPECT_FALSE(plan->a == plan->b);
    EXPECT_TRUE(Reaches(plan->pointA, plan->a));
    // Both points are checked before any tap is made, while the two tiles are still on the board
    // and the view is as planned.
    EXPECT_TRUE(Reaches(plan->pointB, plan->b));
    // Tapped as planned, the pair goes.
    const int before = MakeCube::CardAmount;
    for (Vector2 p : {plan->pointA, plan->pointB}) {
        Input::FeedPointerPosition(p);
        Input::FeedPointerButton(0, true);
        // The press gets a frame of its own. Releasing before it would leave the game no frame in
        // which the button is down.
        Frame();
        Input::FeedPointerButton(0, false);
        // Waits up to a second for the board to take taps again, then another half second, so that
        // effects of the first tap are over before the second.
        for (int f = 0; f < 60 && !TakesTaps(*board); ++f) Frame();
        for (int f = 0; f < 30; ++f) Frame();
    }
    // Two fewer shows that both tiles went, not just that the taps were accepted.
    EXPECT_EQ(MakeCube::CardAmount, before - 2);
}

TEST_F(TapPlanner, TurningTheViewFindsAPairOrPutsTheViewBack) {
    Object* rigObject = Find("Cameras/FreeLookCameraRig");
    ASSERT_NE(rigObject, nullptr);
    FreeLookCam* rig = rigObject->Get<FreeLookCam>();
    ASSERT_NE(rig, nullptr);
    const float yaw = rig->m_LookAngle, tilt = rig->m_TiltAngle;
    const auto tiles = ProbeTilesOf(*board);

    // With no pairs to look for, the search must come back empty, and both camera angles must be
    // what they were before.
    EXPECT_FALSE(TurnViewForPair(*board, tiles, {}));
    EXPECT_FLOAT_EQ(rig->m_LookAngle, yaw);
    EXPECT_FLOAT_EQ(rig->m_TiltAngle, tilt);

    auto plan = TurnViewForPair(*board, tiles, ProbeFreePairs(tiles));
    ASSERT_TRUE(plan);
    // The rays go through the camera as the call left it, so these checks hold only if the view
    // stays turned to where the pair was found.
    EXPECT_TRUE(Reaches(plan->pointA, plan->a));
    EXPECT_TRUE(Reaches(plan->pointB, plan->b));
}

TEST_F(TapPlanner, CellsOutsideTheGridHoldNoTile) {
    // One coordinate is wrong in each row: below zero, one past the last index (kBoardGrid
    // itself), and far below zero.
    for (const auto& [x, y, z] : {std::tuple{-1, 0, 0}, std::tuple{0, kBoardGrid, 0}, std::tuple{0, 0, -5}})
        EXPECT_EQ(TileAt(*board, x, y, z), nullptr) << x << " " << y << " " << z;
    world.ClearAll();
    EXPECT_EQ(FindBoard(), nullptr);
}

}  // namespace
}  // namespace cubi
