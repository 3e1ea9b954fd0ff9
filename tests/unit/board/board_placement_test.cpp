// Cell positions, tile and marker creation, the start-up steps and the arrival flight.
#include <cmath>

#include "board/path_follower.h"
#include "board_test_support.h"
#include "frontend/menu_script.h"

namespace cubi::test {
namespace {

// Checks a board at successive points of its start-up: the mapping from cells to positions, the
// tiles with their twins and markers, the flight to the home cells, and the variant without a
// path. The tests advance time themselves through Frames, so the order of those calls and the
// checks between them matters. Tiles are made under an inactive parent, which turns active about
// half a second later, and play opens after the flights. HomePosition is the common reference for
// where a tile has to end up.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(BoardPlacement, CellPositions) {
    struct Case {
        int maxX, maxZ, x, y, z;
        Vector3 want;
    };
    // Cells are 0.8 apart and layer 3 lies at -0.4. With a maximum of 10 the centre is 5, so x = 1
    // gives (1 - 5) * 0.8 = -3.2. With 13 the axes differ: x is centred on 6, giving (1 - 6) * 0.8
    // = -4.0, but z on 6.5, giving (1 - 6.5) * 0.8 = -4.4.
    const Case cases[] = {
        {10, 10, 5, 3, 5, {0.0f, -0.4f, 0.0f}},  {10, 10, 1, 3, 1, {-3.2f, -0.4f, -3.2f}},
        {10, 10, 9, 7, 9, {3.2f, 2.8f, 3.2f}},   {13, 10, 1, 3, 5, {-4.0f, -0.4f, 0.0f}},
        {13, 10, 12, 3, 5, {4.8f, -0.4f, 0.0f}}, {10, 13, 5, 3, 1, {0.0f, -0.4f, -4.4f}},
        {10, 13, 5, 3, 12, {0.0f, -0.4f, 4.4f}},
    };
    BoardWorld w;
    for (const Case& c : cases) {
        // HomePosition reads these statics at each call, so one board serves all the cases.
        MakeCube::DefMaxX = c.maxX;
        MakeCube::DefMaxZ = c.maxZ;
        ExpectNear(w.board->HomePosition(c.x, c.y, c.z), c.want);
    }
}

TEST(BoardPlacement, CreatesNumberedTilesTwinsAndMarkers) {
    BoardWorld w;
    ASSERT_TRUE(w.Start(kExample84));
    w.Frames(1);  // step 1000
    EXPECT_FALSE(w.mast->activeSelf()) << "nothing shows until the flights begin";
    EXPECT_FLOAT_EQ(w.board->RunTime, 0.51f);

    int tiles = 0, twins = 0;
    for (int n = 1; n <= 84; ++n) {
        Object* t = w.board->Tile(n);
        ASSERT_NE(t, nullptr) << n;
        EXPECT_EQ(t->parent(), w.mast);
        Object* d = w.board->DarkTwin(n);
        ASSERT_NE(d, nullptr);
        EXPECT_FALSE(d->activeSelf());
        ++tiles;
        twins += d->parent() == w.mast;
    }
    EXPECT_EQ(tiles, 84);
    EXPECT_EQ(twins, 84);
    EXPECT_EQ(w.board->Tile(85), nullptr);

    // Tile 1 is the first tile of the highest row: z = 9 holds "....#...." in every layer but the third.
    EXPECT_EQ(w.board->Tile(1)->name(), "MJ:0:5:3:9");
    const std::string last = w.board->Tile(84)->name();
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. A new tile is named with its number minus one, so tile 84 begins with MJ:83.
    EXPECT_EQ(last.rfind("MJ:83:", 0), 0u) << last;
    EXPECT_EQ(w.Idx(5, 3, 9), 1);
    for (int z = 0; z < 20; ++z)
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                const int n = w.Idx(x, y, z);
                // Tile numbers start at 1, so a lower value means the cell holds no tile.
                if (n < 1) continue;
                Object* t = w.board->Tile(n);
                EXPECT_EQ(t->renderer->texture, w.board->FaceResource(w.Type(x, y, z)));
                // The stored position is already the home cell here, before any flight has begun.
                ExpectNear(w.board->childCubeObjOrgPos[static_cast<std::size_t>(BoardCell(x, y, z))],
                           w.board->HomePosition(x, y, z));
            }

    Object* m0 = w.board->childCubeMask0.get();
    Object* m1 = w.board->childCubeMask1.get();
    ASSERT_TRUE(m0 && m1);
    EXPECT_EQ(m0->name(), "MJMask0");
    EXPECT_EQ(m1->name(), "MJMask1");
    EXPECT_FALSE(m0->activeSelf());
    EXPECT_FALSE(m1->activeSelf());
    ExpectNear(m0->position(), {-0.8f * 5, -2.0f - 0.8f, -0.8f * 5});
}

TEST(BoardPlacement, FruitStyleUsesTheFruitSet) {
    MenuScript::SelStyle = 1;
    BoardWorld w;  // resets statics, so set the style again after
    MenuScript::SelStyle = 1;
    w.board->Start();
    EXPECT_EQ(w.board->FaceResource(20), "FrCube/FrCubeBox_14");
    EXPECT_EQ(w.board->FaceResource(55), "FrCube/FrCubeBox_37");
    EXPECT_EQ(w.board->FaceResource(16), "") << "16 is no face code";
    // The style is static and outlives this board, so it is put back.
    MenuScript::SelStyle = 0;
}

TEST(BoardPlacement, StartupStepsAndFlights) {
    BoardWorld w;
    LogCapture log;
    ASSERT_TRUE(w.Start(kExample84));
    EXPECT_FLOAT_EQ(w.board->PathDivStepTime, 3.0f / 84.0f);
    EXPECT_TRUE(log.HasContaining("info: InitPathVal  3.5"));
    w.Frames(1);
    EXPECT_EQ(w.paths->childCount(), 84);
    EXPECT_EQ(w.paths->GetChild(0)->name(), "Path01");
    PathFollower* last = w.board->PathScript(84);
    ASSERT_NE(last, nullptr);
    // The starts are spread over 3 s: tile n waits 0.1 + n * 3 / 84, which is 3.1 s for the last
    // one.
    EXPECT_FLOAT_EQ(last->DelayTime, 0.1f + 3.0f / 84.0f * 84.0f);
    EXPECT_EQ(last->StartFlag, 1);

    // 0.51 s later the parent turns active; the followers start the frame after and hide their tiles.
    const float dt = 1.0f / 60.0f;
    int frames = 1;
    while (!w.mast->activeSelf()) {
        w.Frames(1, dt);
        ++frames;
        // The limit turns a parent that never activates into a failure instead of an endless loop;
        // 0.51 s needs about 31 frames.
        ASSERT_LT(frames, 60);
    }
    EXPECT_EQ(w.board->RunStep, 1002);
    w.Frames(1, dt);
    Object* t84 = w.board->Tile(84);
    EXPECT_FALSE(t84->renderer->enabled) << "waiting tiles are invisible";
    EXPECT_FALSE(MakeCube::StartFlag);

    // Everything has landed on its home, rotated (-90, 0, 0), with its path gone, by the time play opens.
    while (!MakeCube::StartFlag) {
        w.Frames(1, dt);
        // The count carries on from the first loop, so 400 frames limit the start-up as a whole to
        // roughly 6.7 s.
        ASSERT_LT(++frames, 400);
    }
    EXPECT_EQ(w.board->RunStep, 1003);
    for (int z = 0; z < 20; ++z)
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                const int n = w.Idx(x, y, z);
                if (n < 1) continue;
                Object* t = w.board->Tile(n);
                ExpectNear(t->position(), w.board->HomePosition(x, y, z));
                EXPECT_TRUE(t->renderer->enabled);
                EXPECT_EQ(w.board->PathScript(n)->StartFlag, 0);
                // The angle reads back as 270, the same rotation as -90, and degrees get a wider
                // tolerance than positions.
                ExpectNear(t->localEulerAngles(), {270.0f, 0.0f, 0.0f}, 1e-3f);
            }
    w.Frames(1);
    EXPECT_EQ(w.paths->childCount(), 0);
    // A search without a result leaves -1 here, so zero or more means a free pair was found.
    EXPECT_EQ(w.board->enPairHitX1 >= 0, true) << "the first search ran at step 1002";
}

TEST(BoardPlacement, FollowerFliesAlongThePathAndLandsInOneLongFrame) {
    BoardWorld w;
    ASSERT_TRUE(w.Start("##-/z"));
    w.Frames(1);
    // At 1/60 s a frame, 30 frames make 0.5 s and fall short of 0.51; the 31st passes it.
    w.Frames(31);  // parent active after 0.51 s
    ASSERT_TRUE(w.mast->activeSelf());
    w.Frames(1);  // followers start: tile at the path's start (home + (0, 2, -2)), hidden
    PathFollower* f = w.board->PathScript(1);
    Object* t = w.board->Tile(1);
    const Vector3 home = w.board->HomePosition(1, 3, 1);
    ExpectNear(t->position(), home + Vector3(0, 2, -2));
    // The value equals the length of the path, the diagonal of 2 down and 2 across, about 2.83
    // units.
    EXPECT_FLOAT_EQ(f->TotalTime, 2.0f * std::sqrt(2.0f));
    // Past its delay (0.1 + 1.5) the tile flies 5 units a second; one frame of 10 s lands it.
    f->DelayTime = 0.0f;
    // Together with the zero delay this puts the follower straight into flight, so the test need
    // not wait 1.6 s.
    f->StartFlag = 2;
    w.Frames(1, 0.1f);
    EXPECT_FALSE(t->renderer->enabled) << "shows from its second flying frame on";
    // At 5 units a second, 0.1 s covers 0.5 units along the diagonal, about 0.35 on each of y and
    // z.
    ExpectNear(t->position(), home + Vector3(0, 2, -2) + Vector3(0, -1, 1).Normalized() * 0.5f);
    w.Frames(1, 0.1f);
    EXPECT_TRUE(t->renderer->enabled);
    // Ten seconds would cover 50 units on a path of 2.83, so the follower has to stop at the end
    // and not overshoot.
    w.Frames(1, 10.0f);
    EXPECT_EQ(f->StartFlag, 0);
    ExpectNear(t->position(), home);
}

TEST(BoardPlacement, WithoutThePathTilesStayVisibleAtHome) {
    BoardWorld w(/*withPath=*/false);
    ASSERT_TRUE(w.Start(kExample58));
    // 40 frames are about 0.67 s, enough to pass the 0.51 s before the parent turns active.
    w.Frames(40);
    ASSERT_TRUE(w.mast->activeSelf());
    for (int n = 1; n <= 58; ++n) {
        Object* t = w.board->Tile(n);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->renderer->enabled);
        EXPECT_EQ(w.board->PathScript(n)->StartFlag, 0);
    }
    for (int z = 0; z < 20; ++z)
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                if (Object* t = w.TileAt(x, y, z)) ExpectNear(t->position(), w.board->HomePosition(x, y, z));
}

}  // namespace
}  // namespace cubi::test
