// The challenge grid and the random-level grid built in a world: the balls' locks, lifted numbers and
// best times, the exact bounds of the touch areas (edges of cells and balls included, of markers
// excluded, the first of two touching balls winning), and the random grid's miniatures.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "content/content.h"
#include "content/mode_scene_parts.h"
#include "frontend/menu_script.h"
#include "levels/level_tables.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/services/prefs.h"
#include "selection/level_challenge_script.h"
#include "selection/level_rand_script.h"
#include "selection/preview_layout.h"
#include "selection/quick_show_proc.h"

namespace cubi {
namespace {

using selection::LevelChallengeScript;
using selection::LevelRandScript;

class ModeScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!Resources::Exists("Level/fr__blue")) {
            RegisterLevelSingleScene();
            RegisterModeResources();
            RegisterLevelChallengeScene();
            RegisterLevelRandomScene();
        }
        Prefs::UseMemoryOnly();
        Input::Reset();  // a touch another test left down would tap the first frame's screen
        Screen::width = 1280;
        Screen::height = 720;
        MenuScript::SelPageB = MenuScript::SelPageC = 0;
        MenuScript::SelThemes = 0;
        MenuScript::DefMaxLevelB = 100;
        world.ClearAll();
    }
    void TearDown() override { world.ClearAll(); }

    // Loads the scene and runs its first frames: the page is built in the first.
    template <class Screen>
    Screen* Open(const char* scene) {
        world.LoadSceneNow(scene);
        for (int i = 0; i < 3; ++i) world.RunFrame(1.0f / 60);
        Object* o =
            world.Find(scene == std::string("LevelChallenge") ? "LevelChallengeScript" : "LevelRandScript");
        return o ? o->Get<Screen>() : nullptr;
    }
    int Count(const std::string& name) const {
        int n = 0;
        world.ForEach([&](Object& o) { n += o.name() == name; });
        return n;
    }
    static std::string NameAt(const ObjectRef& r) {
        const Object* o = r.get();
        return o ? o->name() : "";
    }

    World& world = World::Current();
};

TEST_F(ModeScreen, ChallengeLocksFollowTheStoredLevel) {
    struct Case {
        int stored;  // -1: nothing stored
        int page;
        int locks;
    };
    const Case cases[] = {{-1, 0, 19}, {19, 0, 0}, {19, 1, 20}, {-5, 0, 19}, {99, 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + " page " + std::to_string(c.page));
        Prefs::DeleteAll();
        if (c.stored != -1) Prefs::SetInt("RunMaxLevelB", c.stored);
        MenuScript::SelPageB = c.page;
        LevelChallengeScript* s = Open<LevelChallengeScript>("LevelChallenge");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(Count("fr__lock(Clone)"), c.locks);
        EXPECT_EQ(Count("fr__blue(Clone)"), 20);
        EXPECT_GE(s->RunMaxLevel, 0);
    }
}

TEST_F(ModeScreen, ChallengeNumbersRiseOnOpenBallsAndStayOnLockedOnes) {
    LevelChallengeScript* s = Open<LevelChallengeScript>("LevelChallenge");
    ASSERT_NE(s, nullptr);
    // Level 1 sits top left and is open; level 2 beside it is locked.
    ASSERT_EQ(s->BallID[0][4], 1);
    ASSERT_EQ(s->BallID[1][4], 2);
    const Object* one = s->childNum0Obj[0][4].get();
    const Object* two = s->childNum0Obj[1][4].get();
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->name(), "num_1(Clone)");
    EXPECT_NEAR(one->position().y, s->CalePosY(4) + 0.12f, 1e-5f);
    EXPECT_NEAR(two->position().y, s->CalePosY(4), 1e-5f);
    EXPECT_NEAR(one->position().z, -2.92f, 1e-5f);
    EXPECT_EQ(NameAt(s->childTimeObj[0][1][4]), "fr__lock(Clone)");
    EXPECT_EQ(NameAt(s->childTimeObj[0][0][4]), "");  // no time stored
    // Two-digit numbers straddle the centre: level 10 is the second ball of the third row from the top.
    ASSERT_EQ(s->BallID[1][2], 10);
    EXPECT_NEAR(s->childNum0Obj[1][2].get()->position().x, s->CalePosX(1) - 0.1f, 1e-5f);
    EXPECT_EQ(NameAt(s->childNum1Obj[1][2]), "num_0(Clone)");
}

TEST_F(ModeScreen, ChallengeBestTimesShowTheirFirstFiveCharacters) {
    Prefs::SetInt("RunMaxLevelB", 5);
    Prefs::SetFloat("RecordTimeB_0", 1.9f);
    Prefs::SetFloat("RecordTimeB_1", 125.7f);
    Prefs::SetFloat("RecordTimeB_2", 6000.0f);
    LevelChallengeScript* s = Open<LevelChallengeScript>("LevelChallenge");
    ASSERT_NE(s, nullptr);
    auto shown = [&](int x) {
        std::string text;
        for (int k = 0; k < 6; ++k) {
            const std::string name = NameAt(s->childTimeObj[k][x][4]);
            if (name.empty()) continue;
            text += name == "num_colon(Clone)" ? ':' : name[4];
        }
        return text;
    };
    EXPECT_EQ(shown(0), "");
    EXPECT_EQ(shown(1), "02:05");
    EXPECT_EQ(shown(2), "100:0");
    EXPECT_NEAR(s->childTimeObj[0][1][4].get()->position().x, s->CalePosX(1) - 0.3f, 1e-5f);
    EXPECT_NEAR(s->childTimeObj[4][1][4].get()->position().x, s->CalePosX(1) + 0.3f, 1e-5f);
}

TEST(ChallengeTimeText, TruncatesMinutesAndSeconds) {
    const std::pair<float, const char*> cases[] = {
        {125.7f, "02:05"}, {6000.0f, "100:00"}, {59.99f, "00:59"}, {3725.0f, "62:05"}, {-3.0f, "00:00"}};
    for (auto [t, text] : cases) EXPECT_EQ(LevelChallengeScript::UseTimeText(t), text) << t;
}

TEST_F(ModeScreen, ChallengeTouchAreas) {
    LevelChallengeScript* s = Open<LevelChallengeScript>("LevelChallenge");
    ASSERT_NE(s, nullptr);
    const Vector3 left = s->MenuLeftObj.get()->position();
    const Vector3 home = s->MenuHomeObj.get()->position();
    EXPECT_NEAR(left.y, -3.025f, 1e-5f);
    struct Case {
        float x, y;
        int code, col, row;
    };
    const float half = s->FrameWidth / 2;
    const Case cases[] = {
        // Centre of level 1's ball, and the ball's own edge (included).
        {s->CalePosX(0), s->CalePosY(4), 1, 0, 4},
        {s->CalePosX(0) - half, s->CalePosY(4) + half, 1, 0, 4},
        // The line between two columns and between two rows: the first visited wins.
        {s->CalePosX(0) + half, s->CalePosY(2), 1, 0, 2},
        {s->CalePosX(3), s->CalePosY(0) + half, 1, 3, 0},
        // The left marker's half width is the full frame width, its edges excluded.
        {left.x - s->FrameWidth, left.y, 0, -1, -1},
        {left.x - s->FrameWidth + 0.01f, left.y, 2, -1, -1},
        {left.x, left.y + s->FrameHeight / 2, 0, -1, -1},
        {home.x, home.y, 4, -1, -1},
        {-left.x, left.y, 3, -1, -1},
        {5, 5, 0, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        EXPECT_EQ(s->GetTouchObjXY(c.x, c.y), c.code);
        if (c.code == 1) {
            EXPECT_EQ(s->SelFrameIdxX, c.col);
            EXPECT_EQ(s->SelFrameIdxY, c.row);
        }
        if (c.code == 0) {
            EXPECT_EQ(s->SelFrameIdxX, -1);
        }
    }
}

TEST_F(ModeScreen, RandomTouchAreas) {
    LevelRandScript* s = Open<LevelRandScript>("LevelRandom");
    ASSERT_NE(s, nullptr);
    const Vector3 left = s->MenuLeftObj.get()->position();
    const Vector3 home = s->MenuHomeObj.get()->position();
    const Vector3 dice = s->MenuRandomObj.get()->position();
    struct Case {
        float x, y;
        int code;
    };
    const Case cases[] = {
        {s->LCamPos[0][0], s->LCamPos[0][1], 1},
        // Cell edges are inside (x = centre +- 0.85, y = centre +- 1.0).
        {s->LCamPos[4][0] + s->LCamWidth2, s->LCamPos[4][1], 5},
        {s->LCamPos[8][0] - s->LCamWidth2, s->LCamPos[8][1] - s->LCamHeight2, 9},
        {s->LCamPos[8][0] + s->LCamWidth2 + 0.01f, s->LCamPos[8][1], 0},
        // Marker edges are outside.
        {left.x, left.y, LevelRandScript::kTouchLeft},
        {left.x + s->FrameWidth / 2, left.y, 0},
        {left.x, left.y - s->FrameHeight / 2, 0},
        {2, -4.7f, LevelRandScript::kTouchRight},
        {home.x, home.y, LevelRandScript::kTouchMenu},
        {home.x + s->FrameWidth * 0.25f, home.y, 0},
        {dice.x, dice.y, LevelRandScript::kTouchRandom},
        {0, 4.1f, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(s->GetTouchObjXY(c.x, c.y), c.code) << c.x << ", " << c.y;
}

TEST_F(ModeScreen, RandomCellsShowTheSetsMiniatures) {
    MenuScript::SelPageC = 5;
    LevelRandScript* s = Open<LevelRandScript>("LevelRandom");
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 10; ++i) world.RunFrame(1.0f / 60);
    // Page 5: levels 45 to 49 in cells 1 to 5, nothing in the rest.
    for (int cell = 1; cell <= 9; ++cell) {
        Object* cam = world.Find(fmt::format("L{} Camera", cell));
        ASSERT_NE(cam, nullptr);
        auto* show = cam->Get<QuickShowProc>();
        ASSERT_NE(show, nullptr);
        int built = 0;
        for (const ObjectRef& r : show->childCubeObj) built += r.get() != nullptr;
        const int level = 45 + cell - 1;
        int expected = 0;
        if (level < 50) {
            PreviewLayout g;
            DecodePreviewLayout(LayoutOrEmpty(LevelRandTable::TabDef0(), level), g);
            expected = g.CardDefAmount;
        }
        EXPECT_EQ(built, expected) << "cell " << cell;
        // Each cell's camera draws inside its cell of the main view.
        if (cell == 5) {
            const Rect r = cam->camera->rect;
            EXPECT_NEAR(r.x + r.width / 2, 0.5f, 1e-3f);
            EXPECT_GT(r.width, 0.05f);
        }
    }
}

}  // namespace
}  // namespace cubi
