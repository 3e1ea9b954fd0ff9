// A hint turns the view to its pair: after the turn, rays from the camera reach a face of both hinted
// tiles, on shapes where the pair starts out hidden from the opening view.
#include "play/hint_view.h"

#include <memory>

#include "frontend/menu_script.h"
#include "platform/core/camera.h"
#include "play/free_look_cam.h"
#include "play_test_support.h"

namespace cubi::test {
namespace {

// Whether some point of the tile's surface, tapped on screen, is the tile the ray hits first.
bool ReachableOnScreen(const Camera& camera, const Object& tile) {
    for (float x : {-0.45f, 0.0f, 0.45f})
        for (float y : {-0.45f, 0.0f, 0.45f})
            for (float z : {-0.45f, 0.0f, 0.45f}) {
                if (x == 0 && y == 0 && z == 0) continue;
                const Vector3 s = camera.WorldToScreenPoint(tile.TransformPoint({x, y, z}));
                if (s.z <= 0) continue;
                RaycastHit hit;
                if (Physics::Raycast(camera.ScreenPointToRay({s.x, s.y}), hit, 200.0f) && hit.object == &tile)
                    return true;
            }
    return false;
}

struct Level {
    bool newVer;
    int theme, index;
};

TEST(HintView, AfterTheTurnBothHintedTilesCanBeSeenAndTapped) {
    const Level levels[] = {{false, 0, 0},   {false, 0, 69},  {false, 2, 69}, {true, 10, 0},
                            {true, 11, 209}, {true, 12, 100}, {true, 12, 209}};
    int turned = 0;
    for (const Level& l : levels) {
        SCOPED_TRACE(::testing::Message() << "theme " << l.theme << " level " << l.index);
        PlayWorld w;
        MenuScript::SelNewVer = l.newVer;
        MenuScript::SelThemes = l.theme;
        MenuScript::SelLevel[l.theme] = l.index;
        w.world.LoadSceneNow("MainGame");
        w.UntilPlay();
        ASSERT_TRUE(w.FramesUntil([&] { return MakeCube::StartFlag && w.play()->KeyBusyTime <= 0; }, 20.0f));
        w.Seconds(0.5f);

        FreeLookCam* look = Find("Cameras/FreeLookCameraRig")->Get<FreeLookCam>();
        const float lookBefore = look->m_LookAngle, tiltBefore = look->m_TiltAngle;
        w.play()->OnButtonHint();
        w.Frames(1);
        MakeCube& board = *w.board();
        ASSERT_TRUE(board.childCubeHint0 && board.childCubeHint1);
        Object* a = board.Tile(board.childCubeObjIdx[static_cast<std::size_t>(
            BoardCell(board.enPairHitX1, board.enPairHitY1, board.enPairHitZ1))]);
        Object* b = board.Tile(board.childCubeObjIdx[static_cast<std::size_t>(
            BoardCell(board.enPairHitX2, board.enPairHitY2, board.enPairHitZ2))]);
        ASSERT_TRUE(a && b);
        turned += look->m_LookAngle != lookBefore || look->m_TiltAngle != tiltBefore;

        w.Seconds(2.0f);  // the rig eases round
        EXPECT_GE(look->m_TiltAngle, -look->m_TiltMin);
        EXPECT_LE(look->m_TiltAngle, look->m_TiltMax);
        const Camera& camera = *Find("Cameras/FreeLookCameraRig/Pivot/MainCamera")->camera;
        EXPECT_TRUE(ReachableOnScreen(camera, *a)) << a->name();
        EXPECT_TRUE(ReachableOnScreen(camera, *b)) << b->name();
    }
    // The scan order puts most first pairs at the back: the view has to turn for some of these.
    EXPECT_GT(turned, 0);
}

TEST(HintView, TheBestViewSeesBothTilesOfAPairHiddenBehindAWall) {
    // Two tiles side by side, walled off from the -z side (where the default view looks from) and from
    // above: only views from the open sides see them.
    PlayWorld w(PlayWorld::Options{false});
    auto box = [&](const char* name, Vector3 p, Vector3 size) {
        Object* o = w.world.Create(name);
        o->SetPosition(p);
        o->SetLocalScale(size);
        o->AddCollider();
        return o;
    };
    Object* a = box("A", {-0.5f, 0, 0}, {0.8f, 0.8f, 0.8f});
    Object* b = box("B", {0.5f, 0, 0}, {0.8f, 0.8f, 0.8f});
    box("Wall", {0, 0, -1.5f}, {40, 40, 0.2f});
    box("Roof", {0, 1.5f, 0}, {40, 0.2f, 40});
    const play::ViewAngles from{0, 45};
    EXPECT_EQ(play::VisibleShare(play::OrbitCameraPosition({}, from, 10), *a), 0.0f);
    const play::ViewAngles best = play::BestViewOf(*a, *b, {}, 10, from, 45, 60);
    const Vector3 eye = play::OrbitCameraPosition({}, best, 10);
    EXPECT_GT(eye.z, -0.01f);    // not from behind the wall
    EXPECT_LE(best.tilt, 0.0f);  // from level or below, under the roof
    EXPECT_GT(play::VisibleShare(eye, *a), 0.3f);
    EXPECT_GT(play::VisibleShare(eye, *b), 0.3f);
    EXPECT_LE(std::fabs(best.look - from.look), 180.0f);  // the short way round
}

}  // namespace
}  // namespace cubi::test
