// The view fitted to the shape: the first and last layout of every table, on landscape, square-ish and
// portrait screens, lands inside the room the controls leave and fills a good share of it; the view eases
// in once half the tiles are gone, but not while the player holds it.
#include "play/shape_framer.h"

#include <algorithm>
#include <memory>

#include "frontend/menu_script.h"
#include "platform/core/camera.h"
#include "play/hud_layout.h"
#include "play_test_support.h"

namespace cubi::test {
namespace {

struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
};

// Screen box of every tile cube of the board, at its home cell, through the scene's camera.
Box ProjectedShape(const MakeCube& board, const Camera& camera) {
    Box b;
    const float half = 0.38f;  // tiles are 0.76 on a side
    for (int z = 0; z < kBoardGrid; ++z)
        for (int y = 0; y < kBoardGrid; ++y)
            for (int x = 0; x < kBoardGrid; ++x) {
                if (board.childCubeObjIdx[static_cast<std::size_t>(BoardCell(x, y, z))] < 1) continue;
                const Vector3 c = board.HomePosition(x, y, z);
                for (int k = 0; k < 8; ++k) {
                    const Vector3 corner{c.x + ((k & 1) ? half : -half), c.y + ((k & 2) ? half : -half),
                                         c.z + ((k & 4) ? half : -half)};
                    const Vector3 s = camera.WorldToScreenPoint(corner);
                    b.x0 = std::min(b.x0, s.x), b.x1 = std::max(b.x1, s.x);
                    b.y0 = std::min(b.y0, s.y), b.y1 = std::max(b.y1, s.y);
                }
            }
    return b;
}

struct Level {
    bool newVer;
    int theme, index;
};

TEST(ShapeFramer, EveryTablesFirstAndLastShapeFillsTheFreeAreaAtEveryScreenShape) {
    const Level levels[] = {{false, 0, 0}, {false, 0, 69},  {false, 1, 0}, {false, 1, 69},
                            {false, 2, 0}, {false, 2, 69},  {true, 10, 0}, {true, 10, 209},
                            {true, 11, 0}, {true, 11, 209}, {true, 12, 0}, {true, 12, 209}};
    const std::pair<int, int> screens[] = {
        {1280, 720}, {2048, 1536}, {2436, 1125}, {1125, 2436}, {720, 1280}};
    for (auto [width, height] : screens) {
        float leastFill = 1, mostFill = 0, leastArea = 1, mostArea = 0;
        for (const Level& l : levels) {
            SCOPED_TRACE(::testing::Message()
                         << width << "x" << height << " theme " << l.theme << " level " << l.index);
            PlayWorld w(PlayWorld::Options{true, width, height});
            MenuScript::SelNewVer = l.newVer;
            MenuScript::SelThemes = l.theme;
            MenuScript::SelLevel[l.theme] = l.index;
            w.world.LoadSceneNow("MainGame");
            // Built, framed, and the start-up tilt settled.
            ASSERT_TRUE(w.FramesUntil([] { return MakeCube::CardAmount > 0; }, 5.0f));
            w.Seconds(2.0f);
            Object* cam = Find("Cameras/FreeLookCameraRig/Pivot/MainCamera");
            ASSERT_TRUE(cam && cam->camera);
            const Box box = ProjectedShape(*w.board(), *cam->camera);
            const Rect free = play::FreeArea(Find("MenuPanel/Canvas/MenuPanel"), width, height);
            const float slack = 1.0f;
            EXPECT_GE(box.x0, free.x - slack);
            EXPECT_GE(box.y0, free.y - slack);
            EXPECT_LE(box.x1, free.x + free.width + slack);
            EXPECT_LE(box.y1, free.y + free.height + slack);
            // The shape spans most of the free area's shorter side one way or the other.
            const float fill = std::max(box.width(), box.height()) / std::min(free.width, free.height);
            EXPECT_GE(fill, 0.6f);
            leastFill = std::min(leastFill, fill);
            mostFill = std::max(mostFill, fill);
            const float area = box.width() * box.height() / static_cast<float>(width * height);
            leastArea = std::min(leastArea, area);
            mostArea = std::max(mostArea, area);
            // And the free area itself is most of the screen.
            EXPECT_GE(free.width * free.height, 0.4f * static_cast<float>(width * height));
        }
        std::printf(
            "%dx%d: shape spans %.2f to %.2f of the free area's shorter side; its box covers %.0f to %.0f "
            "%% of the screen\n",
            width, height, leastFill, mostFill, 100 * leastArea, 100 * mostArea);
    }
}

TEST(ShapeFramer, HalfTheTilesGoneTheViewEasesInButNotWhileHeldAndOutAgainWhenTheyComeBack) {
    MenuScript::SelNewVer = true;
    MenuScript::SelThemes = 10;
    MenuScript::SelLevel[10] = 0;
    PlayWorld w;
    ASSERT_TRUE(w.FramesUntil([] { return MakeCube::CardAmount > 0; }, 5.0f));
    w.Frames(2);
    Object* camObject = Find("Cameras/FreeLookCameraRig/Pivot/MainCamera");
    Camera& cam = *camObject->camera;
    const float fitted = cam.fieldOfView;
    EXPECT_NE(fitted, 50.0f) << "the scene's own field of view was replaced by the fit";

    // Take away the outer half of the tiles, as a shape worked from its edges loses them.
    MakeCube& board = *w.board();
    const play::Sphere whole = Find("Cameras")->Get<play::ShapeFramer>()->sphere();
    std::vector<std::pair<float, int>> byDistance;
    for (int cell = 0; cell < kBoardCells; ++cell) {
        if (board.childCubeObjIdx[static_cast<std::size_t>(cell)] < 1) continue;
        const int x = cell % kBoardGrid, y = cell / kBoardGrid % kBoardGrid,
                  z = cell / kBoardGrid / kBoardGrid;
        byDistance.emplace_back(-Vector3::Distance(board.HomePosition(x, y, z), whole.centre), cell);
    }
    std::sort(byDistance.begin(), byDistance.end());
    const int total = MakeCube::CardAmount;
    const auto allTiles = board.childCubeObjIdx;
    for (int i = 0; i < total / 2; ++i)
        board.childCubeObjIdx[static_cast<std::size_t>(byDistance[static_cast<std::size_t>(i)].second)] = -1;
    MakeCube::CardAmount = total - total / 2;

    // Held: nothing moves.
    Input::FeedPointerPosition({640, 150});
    Input::FeedPointerButton(0, true);
    const Vector3 pivotBefore = Find("Cameras/FreeLookCameraRig")->position();
    w.Seconds(1.0f);
    EXPECT_FLOAT_EQ(cam.fieldOfView, fitted);
    EXPECT_EQ(Find("Cameras/FreeLookCameraRig")->position(), pivotBefore);

    // Let go: the view eases to the smaller shape over a fraction of a second, not in one jump.
    Input::FeedPointerButton(0, false);
    w.Frames(2);
    const float early = cam.fieldOfView;
    w.Seconds(1.5f);
    EXPECT_LT(cam.fieldOfView, fitted - 1.0f);
    EXPECT_GT(early, cam.fieldOfView + 0.2f);
    const play::Sphere left = Find("Cameras")->Get<play::ShapeFramer>()->sphere();
    EXPECT_LT(Vector3::Distance(Find("Cameras/FreeLookCameraRig")->position(), left.centre), 1e-2f);

    // Taken back by undo: the view widens to hold the whole shape again.
    board.childCubeObjIdx = allTiles;
    MakeCube::CardAmount = total;
    w.Seconds(1.5f);
    EXPECT_NEAR(Find("Cameras")->Get<play::ShapeFramer>()->sphere().radius, whole.radius, 1e-3f);
    EXPECT_NEAR(cam.fieldOfView, fitted, 0.1f);
}

}  // namespace
}  // namespace cubi::test
