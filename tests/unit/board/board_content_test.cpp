// The board's resources and the first play scene as the board and the tap expect them, and the
// scenario driver's own reading of the board: free pairs and tap points that reach the tile.
#include "board/board_probe.h"
#include "board_test_support.h"
#include "content/content.h"
#include "frontend/menu_script.h"
#include "platform/core/camera.h"
#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"

namespace cubi::test {
namespace {

TEST(BoardContent, ResourcesCarryWhatTheBoardExpects) {
    Resources::Clear();
    RegisterBoardResources();
    World world;
    auto names = std::make_unique<MakeCube>();
    int tiles = 0;
    for (const std::string& path : names->TabDefName) {
        Object* o = Instantiate(path, Vector3::Zero());
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->renderer && o->collider) << path;
        EXPECT_EQ(o->renderer->texture, path.substr(path.find('/') + 1));
        EXPECT_EQ(o->collider->size, Vector3::One());
        EXPECT_NEAR(o->localScale().x, 0.76f, 1e-6f);
        ++tiles;
    }
    for (const std::string& path : names->TabDefName1) {
        ASSERT_TRUE(Resources::Exists(path)) << path;
        ++tiles;
    }
    EXPECT_EQ(tiles, 34 + 36);
    EXPECT_EQ(Instantiate("FrCube/FrCubeBox_14", Vector3::Zero())->renderer->texture, "FrCubeBox_14");
    for (auto [path, texture] :
         {std::pair{"MjCube/CubeDark", "CubeDark"}, std::pair{"MjCube/MjCubeBox__hint", "MaskSelect"},
          std::pair{"MjCube/MjCubeBox__mask", "MaskHint"}}) {
        Object* o = Instantiate(path, Vector3::Zero());
        ASSERT_NE(o, nullptr) << path;
        EXPECT_EQ(o->renderer->texture, texture);
        EXPECT_TRUE(o->renderer->transparent);
        EXPECT_EQ(o->collider, nullptr) << path << " must let taps through to the tile";
    }
    Object* fx = Instantiate("Playing/MyShockwave", Vector3::Zero());
    ASSERT_TRUE(fx && fx->particles);
    EXPECT_TRUE(fx->particles->isPlaying);

    // The path starts above and in front of the board (towards the camera) and ends on its origin.
    Object* p = Instantiate("Paths/PathTest", Vector3(1, 2, 3));
    PathComponent* pc = p ? p->Get<PathComponent>() : nullptr;
    ASSERT_NE(pc, nullptr);
    pc->Sync();
    const Vector3 start = pc->path.PointAtDistance(0.0f), end = pc->path.PointAtDistance(pc->path.Length());
    EXPECT_LT(Vector3::Distance(end, {1, 2, 3}), 1e-5f);
    EXPECT_GT(start.y, 2.0f + 2.0f);
    EXPECT_LT(start.z, 3.0f - 1.0f);
    EXPECT_GT(pc->path.Length(), 2.0f);
    EXPECT_LT(pc->path.Length(), 6.0f) << "the flight should take about a second";
    world.ClearAll();
}

TEST(BoardContent, MainGameStartsTheMenusLevelAndForwardsTaps) {
    ResetGameStatics();
    Resources::Clear();
    RegisterBoardResources();
    World world;
    RegisterMainGameScene();
    Screen::width = 1280;
    Screen::height = 720;
    MenuScript::SelNewVer = true;
    MenuScript::SelThemes = 10;
    world.LoadSceneNow("MainGame");
    ASSERT_NE(world.Find("Scripts"), nullptr);
    ASSERT_NE(MainCamera(), nullptr);
    for (int i = 0; i < 600 && !MakeCube::StartFlag; ++i) world.RunFrame(1.0f / 60.0f);
    ASSERT_TRUE(MakeCube::StartFlag);
    for (int i = 0; i < 120; ++i) world.RunFrame(1.0f / 60.0f);  // the play controller opens input after
    EXPECT_EQ(MakeCube::CardAmount, 84);

    // A free pair the driver finds, tapped through the screen, goes.
    MakeCube* board = world.Find("Scripts")->Get<MakeCube>();
    auto tiles = ProbeTilesOf(*board);
    auto pairs = ProbeFreePairs(tiles);
    ASSERT_FALSE(pairs.empty());
    bool matched = false;
    for (auto [i, j] : pairs) {
        const ProbeTile &a = tiles[static_cast<std::size_t>(i)], &b = tiles[static_cast<std::size_t>(j)];
        Object* ta = board->Tile(board->childCubeObjIdx[static_cast<std::size_t>(BoardCell(a.x, a.y, a.z))]);
        Object* tb = board->Tile(board->childCubeObjIdx[static_cast<std::size_t>(BoardCell(b.x, b.y, b.z))]);
        auto pa = ProbeTapPoint(*MainCamera(), *ta);
        auto pb = ProbeTapPoint(*MainCamera(), *tb);
        if (!pa || !pb) continue;
        for (Vector2 p : {*pa, *pb}) {
            Input::FeedPointerPosition(p);
            Input::FeedPointerButton(0, true);
            Input::BeginFrame();
            world.RunFrame(1.0f / 60.0f);
            Input::FeedPointerButton(0, false);
            // The play input holds further taps off for a moment after each one.
            for (int f = 0; f < 30; ++f) {
                Input::BeginFrame();
                world.RunFrame(1.0f / 60.0f);
            }
        }
        matched = true;
        break;
    }
    ASSERT_TRUE(matched) << "no free pair visible from the scene's camera";
    EXPECT_EQ(MakeCube::CardAmount, 82);
    Input::Reset();
    world.ClearAll();
}

TEST(BoardProbe, FreePairsFromItsOwnRule) {
    // One row a a a b . b, and a blocked b under nothing special in a 3 x 3 block elsewhere.
    std::vector<ProbeTile> tiles = {{1, 3, 1, 1}, {2, 3, 1, 1}, {3, 3, 1, 1}, {4, 3, 1, 2},
                                    {6, 3, 1, 2}, {1, 3, 5, 2}, {2, 3, 5, 2}, {3, 3, 5, 2}};
    const std::vector<bool> free = ProbeFreeTiles(tiles);
    EXPECT_EQ(free, (std::vector<bool>{true, false, false, true, true, true, false, true}));
    const auto pairs = ProbeFreePairs(tiles);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0], (std::pair<int, int>{3, 4}));
    EXPECT_EQ(pairs[1], (std::pair<int, int>{5, 7}));
}

TEST(BoardProbe, TapPointReachesTheTileOrNothing) {
    World world;
    Screen::width = 800;
    Screen::height = 600;
    Object* cam = world.Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddCamera();
    cam->SetPosition({0, 0, -10});
    cam->LookAt({0, 0, 0});
    auto box = [&](Vector3 p) {
        Object* o = world.Create("box");
        o->SetPosition(p);
        o->SetLocalScale(Vector3::One() * 0.76f);
        o->AddCollider();
        return o;
    };
    Object* front = box({0, 0, 0});
    Object* hidden = box({0, 0, 0.8f});   // right behind, and no wider
    Object* half = box({0.8f, 0, 0.8f});  // behind the front box's edge: its right part shows
    Object* away = box({0, 40, 0});       // off screen
    Camera& c = *cam->camera;
    auto p = ProbeTapPoint(c, *front);
    ASSERT_TRUE(p);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(c.ScreenPointToRay(*p), hit));
    EXPECT_EQ(hit.object, front);
    EXPECT_FALSE(ProbeTapPoint(c, *hidden));
    auto ph = ProbeTapPoint(c, *half);
    ASSERT_TRUE(ph);
    ASSERT_TRUE(Physics::Raycast(c.ScreenPointToRay(*ph), hit));
    EXPECT_EQ(hit.object, half);
    EXPECT_FALSE(ProbeTapPoint(c, *away));
    world.ClearAll();
}

}  // namespace
}  // namespace cubi::test
