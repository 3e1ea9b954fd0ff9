// The level page in a world of its own: a press on a button that lies over the preview is the button's
// and starts no level, while the same press on the bare preview does.
#include <gtest/gtest.h>

#include <string>

#include "content/content.h"
#include "content/game_statics.h"
#include "frontend/menu_script.h"
#include "platform/core/camera.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/screen.h"
#include "platform/core/statics.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "platform/services/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_events.h"
#include "selection/level_single_script.h"
#include "tests/unit/support/content_world.h"

namespace cubi {
namespace {

constexpr float kDt = 1.0f / 60;

class LevelPage : public ::testing::Test {
  protected:
    void SetUp() override {
        test::ResetContentWorld();
        Time::Reset();
        Input::Reset();
        Screen::width = 1280;
        Screen::height = 720;
        world.ClearAll();
        UIEvents::Install(world);
        MenuScript::SelThemes = 1;
        Prefs::SetInt("SelPage1", 4);
        world.LoadSceneNow("LevelSingle");
        Frames(60);
    }
    void TearDown() override {
        world.ClearAll();
        Log::SetSink(nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Input::BeginFrame();
            world.RunFrame(kDt);
        }
    }
    // Presses the pointer at a point for a frame; a scene load it causes happens at that frame's end.
    void Press(Vector2 at) {
        Input::FeedPointerPosition(at);
        Input::FeedPointerButton(0, true);
        Frames(1);
    }
    Vector2 CubeOnScreen() {
        Object* cam = world.Find("L1 Camera");
        Object* cube = world.Find("Cube_Box(Clone)");
        EXPECT_TRUE(cam && cube);
        const Vector3 p = cam->camera->WorldToScreenPoint(cube->position());
        return {p.x, p.y};
    }

    World& world = World::Current();
};

TEST_F(LevelPage, APressOnTheBareShapeStartsItsLevel) {
    Press(CubeOnScreen());
    EXPECT_EQ(world.activeScene(), "MainGame");
    EXPECT_EQ(MenuScript::SelLevel[1], 4);
}

TEST_F(LevelPage, APressOnAButtonOverTheShapeIsOnlyTheButtons) {
    const Vector2 at = CubeOnScreen();
    RectTransform* menu = RectOf(world.Find("Canvas/UiPanel/PbMenu"));
    ASSERT_NE(menu, nullptr);
    menu->SetPosition(at);
    Press(at);
    EXPECT_EQ(world.activeScene(), "LevelSingle");
    Input::FeedPointerButton(0, false);
    Frames(3);
    EXPECT_EQ(world.activeScene(), "Menu");
}

}  // namespace
}  // namespace cubi
