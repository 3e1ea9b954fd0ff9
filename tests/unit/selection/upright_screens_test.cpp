// The selection screens on phone and desktop shapes, upright and sideways, and turned after they
// opened: every marker, cell and ball the main view draws lies on screen, every button too, none on
// another and none half over what the view draws; the level page's paging buttons sit on the plates
// the screen reads their touches from, and the shown shape stays inside its view.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/menu_script.h"
#include "platform/core/camera.h"
#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/services/log.h"
#include "platform/services/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"
#include "selection/upright_fit.h"
#include "tests/unit/support/content_world.h"
#include "tests/unit/support/rect_overlap.h"

namespace cubi {
namespace {

struct Shape {
    int w, h;
};
// The screen a page opens on, and the one it is turned to afterwards (the same when it is not turned).
struct Screens {
    Shape opened, now;
};
constexpr Screens kScreens[] = {{{1125, 2436}, {1125, 2436}}, {{720, 1280}, {720, 1280}},
                                {{1280, 720}, {1280, 720}},   {{2436, 1125}, {2436, 1125}},
                                {{1024, 768}, {1024, 768}},   {{1280, 720}, {1125, 2436}},
                                {{1125, 2436}, {2436, 1125}}};

std::string Name(const Screens& s) {
    auto text = [](Shape x) { return std::to_string(x.w) + "x" + std::to_string(x.h); };
    return text(s.opened) +
           (s.opened.w == s.now.w && s.opened.h == s.now.h ? "" : " turned to " + text(s.now));
}
constexpr const char* kScenes[] = {"LevelSingle", "LevelChallenge", "LevelRandom", "LevelThemed"};

// A unit quad scaled and placed in the main view's plane, as the markers and cells are, in pixels.
Rect QuadOnScreen(const Camera& cam, const Object& o) {
    const Vector3 p = o.position(), s = o.localScale();
    const Vector3 lo = cam.WorldToScreenPoint({p.x - s.x / 2, p.y - s.y / 2, p.z});
    const Vector3 hi = cam.WorldToScreenPoint({p.x + s.x / 2, p.y + s.y / 2, p.z});
    return {std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x), std::abs(hi.y - lo.y)};
}

bool Inside(const Rect& r, const Rect& outer, float slack = 0.5f) {
    return r.x >= outer.x - slack && r.y >= outer.y - slack &&
           r.x + r.width <= outer.x + outer.width + slack && r.y + r.height <= outer.y + outer.height + slack;
}

class UprightScreens : public ::testing::Test {
  protected:
    void SetUp() override { test::ResetContentWorld(); }
    void TearDown() override {
        world.ClearAll();
        Screen::width = 1280;
        Screen::height = 720;
        Log::SetSink(nullptr);
    }
    void Open(const char* scene, Screens s) {
        test::ResetContentWorld();
        Time::Reset();
        Input::Reset();
        Screen::width = s.opened.w;
        Screen::height = s.opened.h;
        MenuScript::SelThemes = 0;  // a classic set: the level page and the themed screen show it
        world.ClearAll();
        world.LoadSceneNow(scene);
        // The pages build their markers a few steps after opening.
        for (int i = 0; i < 90; ++i) world.RunFrame(1.0f / 60);
        Screen::width = s.now.w;
        Screen::height = s.now.h;
        for (int i = 0; i < 3; ++i) world.RunFrame(1.0f / 60);
    }
    World& world = World::Current();
};

TEST(UprightOrthoSize, GrowsWithTheHeightOnlyUpright) {
    EXPECT_FLOAT_EQ(UprightOrthoSize(5, 1280, 720), 5);
    EXPECT_FLOAT_EQ(UprightOrthoSize(5, 720, 720), 5);
    EXPECT_FLOAT_EQ(UprightOrthoSize(5, 720, 1440), 10);
    EXPECT_FLOAT_EQ(UprightOrthoSize(5, 0, 0), 5);
    // Content narrower than the view shows just its width across, but never less height than sideways.
    EXPECT_FLOAT_EQ(UprightOrthoSize(5, 500, 2000, 4), 8);
    EXPECT_FLOAT_EQ(UprightOrthoSize(5, 720, 1440, 4), 5);
    EXPECT_FLOAT_EQ(UprightOrthoSize(5, 720, 1440, 20), 10);
    EXPECT_FLOAT_EQ(UprightOrthoSize(5, 1280, 720, 4), 5);
}

TEST_F(UprightScreens, EverythingTheMainViewDrawsAndEveryButtonIsOnScreenAndApart) {
    for (const char* scene : kScenes)
        for (const Screens& s : kScreens) {
            SCOPED_TRACE(std::string(scene) + " " + Name(s));
            Open(scene, s);
            ASSERT_EQ(world.activeScene(), scene);
            Camera* cam = MainCamera();
            ASSERT_NE(cam, nullptr);
            const Rect screen{0, 0, static_cast<float>(s.now.w), static_cast<float>(s.now.h)};
            std::vector<std::pair<std::string, Rect>> quads;
            world.ForEach([&](Object& o) {
                if (!o.activeInHierarchy() || !o.renderer || o.renderer->mesh != "quad") return;
                // Only what the main view draws near its plane; miniatures stand far off.
                const Vector3 p = o.position(), c = cam->owner->position();
                if (std::abs(p.x - c.x) > 100 || std::abs(p.y - c.y) > 100) return;
                quads.push_back({o.name(), QuadOnScreen(*cam, o)});
                EXPECT_TRUE(Inside(quads.back().second, screen)) << o.name() << " leaves the screen";
            });
            EXPECT_GT(quads.size(), 2u);

            std::vector<std::pair<std::string, Rect>> buttons;
            world.ForEach([&](Object& o) {
                if (o.activeInHierarchy() && o.Get<Button>())
                    if (RectTransform* rt = RectOf(&o)) buttons.push_back({o.name(), rt->ScreenRect()});
            });
            for (std::size_t i = 0; i < buttons.size(); ++i) {
                EXPECT_TRUE(Inside(buttons[i].second, screen)) << buttons[i].first << " leaves the screen";
                for (std::size_t j = i + 1; j < buttons.size(); ++j)
                    EXPECT_FALSE(test::Overlap(buttons[i].second, buttons[j].second))
                        << buttons[i].first << " overlaps " << buttons[j].first;
                // A button sits on a plate of the view or keeps clear of what the view draws.
                for (const auto& [name, rect] : quads)
                    EXPECT_TRUE(Inside(buttons[i].second, rect, 1.0f) ||
                                !test::Overlap(buttons[i].second, rect))
                        << buttons[i].first << " runs into " << name;
            }
        }
}

TEST_F(UprightScreens, TheLevelPagesButtonsSitOnTheirPlates) {
    const struct {
        const char* plate;
        std::vector<const char*> buttons;
    } rows[] = {{"pblv_left(Clone)", {"PbFastLeft", "PbLeft"}},
                {"pblv_right(Clone)", {"PbRight", "PbFastRight"}},
                {"pblv_menu(Clone)", {"PbMenu"}}};
    for (const Screens& s : kScreens) {
        SCOPED_TRACE(Name(s));
        Open("LevelSingle", s);
        Camera* cam = MainCamera();
        ASSERT_NE(cam, nullptr);
        for (const auto& row : rows) {
            Object* plate = world.Find(row.plate);
            ASSERT_NE(plate, nullptr) << row.plate;
            const Rect under = QuadOnScreen(*cam, *plate);
            for (const char* name : row.buttons) {
                RectTransform* rt = RectOf(world.Find(std::string("Canvas/UiPanel/") + name));
                ASSERT_NE(rt, nullptr) << name;
                EXPECT_TRUE(Inside(rt->ScreenRect(), under, 1.0f)) << name << " is off " << row.plate;
            }
        }
    }
}

TEST_F(UprightScreens, TheShownShapeStaysInsideItsView) {
    for (const char* scene : {"LevelSingle", "LevelThemed"})
        for (const Screens& s : kScreens) {
            SCOPED_TRACE(std::string(scene) + " " + Name(s));
            Open(scene, s);
            Object* view = world.Find("L1 Camera");
            ASSERT_TRUE(view && view->camera);
            const Rect inside = view->camera->pixelRect();
            int cubes = 0;
            world.ForEach([&](Object& o) {
                if (o.name() != "Cube_Box(Clone)" || !o.activeInHierarchy()) return;
                ++cubes;
                const Vector3 p = view->camera->WorldToScreenPoint(o.position());
                EXPECT_TRUE(Inside({p.x, p.y, 0, 0}, inside)) << "a cube at " << p.x << ", " << p.y;
            });
            EXPECT_GT(cubes, 10);
        }
}

}  // namespace
}  // namespace cubi
