// The level preview: the decoder's extents (widened only where a row or a layer is closed), the cube
// positions around the centre, and building and tearing down a miniature in a world.
#include <gtest/gtest.h>

#include <string>

#include "content/content.h"
#include "frontend/menu_script.h"
#include "levels/level_tables.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "selection/preview_layout.h"
#include "selection/quick_show_proc.h"

namespace cubi {
namespace {

struct ExtentCase {
    const char* layout;
    int maxX, maxY, maxZ, tiles;
};

TEST(PreviewLayout, Extents) {
    const ExtentCase cases[] = {
        // Two rows, then one: the last row of a layer does not widen X; layers are closed by '/'.
        {"#.#-.#./##.z", 4, 3, 3, 5},
        // A layer closed by '/' before the end mark counts; one more for the 'z' layer slot.
        {"##-##/z", 3, 3, 3, 4},
        // No end mark: no layers, so nothing can be drawn, though the tiles are counted.
        {"##-##/##-##/", 3, 1, 3, 8},
        // An unclosed last layer is not counted in Z, its rows not in X.
        {"#-#/####z", 2, 3, 3, 6},
        // Only '#' and '@' are tiles; other marks are empty cells that still move the column.
        {"#x@-/z", 4, 3, 3, 2},
        {"", 1, 1, 1, 0},
        {"z", 1, 2, 1, 0},
    };
    for (const ExtentCase& c : cases) {
        PreviewLayout g;
        DecodePreviewLayout(c.layout, g);
        SCOPED_TRACE(c.layout);
        EXPECT_EQ(g.DefMaxX, c.maxX);
        EXPECT_EQ(g.DefMaxY, c.maxY);
        EXPECT_EQ(g.DefMaxZ, c.maxZ);
        EXPECT_EQ(g.CardDefAmount, c.tiles);
    }
}

TEST(PreviewLayout, CellsStartAtOneAndLayersGoUp) {
    PreviewLayout g;
    DecodePreviewLayout("#.#-.#./##.z", g);
    EXPECT_EQ(g.cells[1][1][1], '#');
    EXPECT_EQ(g.cells[3][1][1], '#');
    EXPECT_EQ(g.cells[2][1][2], '#');
    EXPECT_EQ(g.cells[1][2][1], '#');
    EXPECT_EQ(g.cells[2][2][1], '#');
    EXPECT_EQ(g.cells[0][1][1], 0);
    EXPECT_EQ(g.cells[2][1][1], 0);
}

TEST(PreviewLayout, ATableLayoutOfFiveLayersSpansSevenLayerSlots) {
    std::string text;
    for (int l = 0; l < 5; ++l) text += "###-###-###/";
    text += "z";
    PreviewLayout g;
    DecodePreviewLayout(text, g);
    EXPECT_EQ(g.DefMaxY, 7);
    for (int y = 1; y <= 5; ++y) EXPECT_EQ(g.cells[1][y][1], '#') << y;
    EXPECT_EQ(g.cells[1][6][1], 0);
}

TEST(PreviewLayout, ShapesPastTheGridAreClippedNotOverrun) {
    // 25 columns in a row and 25 layers: only what fits the 20-cell grid is kept.
    std::string row(25, '#');
    std::string text;
    for (int l = 0; l < 25; ++l) text += row + "-" + row + "-/";
    text += "z";
    PreviewLayout g;
    DecodePreviewLayout(text, g);
    EXPECT_EQ(g.DefMaxX, PreviewLayout::kSize);
    EXPECT_EQ(g.DefMaxY, PreviewLayout::kSize);
    EXPECT_EQ(g.CardDefAmount, 25 * 50);
    EXPECT_EQ(g.cells[19][19][1], '#');
}

TEST(PreviewLayout, OffsetsCentreOddAndEvenExtents) {
    const PreviewStep step;
    // Odd width 5: column 2 sits on the centre (5 / 2 = 2).
    EXPECT_FLOAT_EQ(PreviewOffsetX(step, 2, 5), 0.0f);
    EXPECT_FLOAT_EQ(PreviewOffsetX(step, 1, 4), -0.8f);
    // Even depth 4: row 2 sits on the centre.
    EXPECT_FLOAT_EQ(PreviewOffsetZ(step, 2, 4), 0.0f);
    EXPECT_FLOAT_EQ(PreviewOffsetZ(step, 1, 3), -0.4f);
    EXPECT_FLOAT_EQ(PreviewOffsetY(step, 1), -2.0f);
    EXPECT_FLOAT_EQ(PreviewOffsetY(step, 3), -0.4f);
}

TEST(PreviewLayout, TextPerThemeFollowsTheTables) {
    const auto& t0 = LevelTable0::TabDef0();
    const auto& t1 = LevelTable1::TabDef0();
    const auto& t2 = LevelTable2::TabDef0();
    EXPECT_EQ(&PreviewLayoutText(0, false, 3), &LayoutOrEmpty(t0, 3));
    EXPECT_EQ(&PreviewLayoutText(0, false, 26), &LayoutOrEmpty(t1, 1));
    EXPECT_EQ(&PreviewLayoutText(0, false, 69), &LayoutOrEmpty(t2, 19));
    EXPECT_EQ(&PreviewLayoutText(1, false, 5), &LayoutOrEmpty(LevelTable20::TabDef0(), 5));
    EXPECT_EQ(&PreviewLayoutText(10, true, 150), &LayoutOrEmpty(t0, 150));
    EXPECT_EQ(&PreviewLayoutText(12, true, 7), &LayoutOrEmpty(LevelTable32::TabDef0(), 7));
    EXPECT_TRUE(PreviewLayoutText(5, false, 0).empty());
    EXPECT_TRUE(PreviewLayoutText(2, true, 0).empty());
}

// A preview camera with its centre and cube parent, and the preview tile registered.
class PreviewWorld : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!Resources::Exists("Level/Cube_Box")) RegisterLevelSingleScene();
        world.ClearAll();
        Object* target = world.Create("PreviewTarget");
        target->SetPosition({1, 2, 3});
        world.Create("MjMastObj1");
        Object* cam = world.Create("L1 Camera");
        cam->AddCamera();
        show = cam->Add<QuickShowProc>();
        show->target = target;
        MenuScript::SelThemes = 0;
        MenuScript::SelNewVer = false;
        world.RunFrame(1.0f / 60);
    }
    void TearDown() override { world.ClearAll(); }
    int Cubes() const {
        int n = 0;
        world.ForEach([&](Object& o) { n += o.name() == "Cube_Box(Clone)"; });
        return n;
    }

    World& world = World::Current();
    QuickShowProc* show = nullptr;
};

TEST_F(PreviewWorld, SetUpFindsItsParentAndMovesBehindTheCentre) {
    EXPECT_EQ(show->Sid, 1);
    EXPECT_EQ(show->MjMastObj.get(), world.Find("MjMastObj1"));
    const Vector3 p = show->gameObject().position();
    EXPECT_FLOAT_EQ(p.x, 1);
    EXPECT_FLOAT_EQ(p.y, 9.5f);
    EXPECT_FLOAT_EQ(p.z, -7);
}

TEST_F(PreviewWorld, BuildsOneCubePerTileInOrderAroundTheCentre) {
    show->layout = std::make_unique<PreviewLayout>();
    DecodePreviewLayout("#.#-.#./##.z", *show->layout);
    show->CreateCube(0);
    ASSERT_EQ(Cubes(), 5);
    Object* first = show->childCubeObj[0].get();
    Object* last = show->childCubeObj[4].get();
    ASSERT_TRUE(first && last);
    EXPECT_EQ(first->parent(), world.Find("MjMastObj1"));
    const Vector3 a = first->position(), b = last->position();
    EXPECT_NEAR(a.x - 1, -0.8f, 1e-5f);
    EXPECT_NEAR(a.y - 2, -2.0f, 1e-5f);
    EXPECT_NEAR(a.z - 3, -0.4f, 1e-5f);
    EXPECT_NEAR(b.x - 1, 0.0f, 1e-5f);
    EXPECT_NEAR(b.y - 2, -2.0f, 1e-5f);
    EXPECT_NEAR(b.z - 3, 0.4f, 1e-5f);
    // Turned 270 degrees about X: its up points towards -Z.
    const Vector3 up = first->rotation() * Vector3{0, 1, 0};
    EXPECT_NEAR(up.z, -1.0f, 1e-5f);
    ASSERT_NE(first->collider, nullptr);
}

TEST_F(PreviewWorld, CreateAndRemoveFollowTheMessages) {
    SendMessage(&show->gameObject(), "CreateLevel", -1);
    EXPECT_EQ(Cubes(), 0);
    SendMessage(&show->gameObject(), "CreateLevel", 4);
    PreviewLayout expected;
    DecodePreviewLayout(PreviewLayoutText(0, false, 4), expected);
    ASSERT_GT(expected.CardDefAmount, 0);
    EXPECT_EQ(Cubes(), expected.CardDefAmount);
    SendMessage(&show->gameObject(), "RemoveCube", 0);
    world.RunFrame(1.0f / 60);
    EXPECT_EQ(Cubes(), 0);
    // A second removal has nothing left to destroy and leaves a new miniature alone.
    SendMessage(&show->gameObject(), "CreateLevel", 4);
    world.RunFrame(1.0f / 60);
    SendMessage(&show->gameObject(), "RemoveCube", 0);
    SendMessage(&show->gameObject(), "RemoveCube", 0);
    world.RunFrame(1.0f / 60);
    EXPECT_EQ(Cubes(), 0);
}

TEST_F(PreviewWorld, ALayoutWithoutEndMarkBuildsNothing) {
    show->layout = std::make_unique<PreviewLayout>();
    DecodePreviewLayout("###-###/###-###/", *show->layout);
    show->CreateCube(0);
    EXPECT_EQ(Cubes(), 0);
}

}  // namespace
}  // namespace cubi
