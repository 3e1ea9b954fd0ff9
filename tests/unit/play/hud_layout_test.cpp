// The heads-up display on real screen shapes: the wide-screen shift of the controls, and a layout that
// keeps every control on screen, apart from the others and readable from 4:3 to 21:9.
#include "play/hud_layout.h"

#include <algorithm>
#include <memory>

#include "play_test_support.h"
#include "tests/unit/support/rect_overlap.h"

namespace cubi::test {
namespace {

constexpr const char* kPanel = "MenuPanel/Canvas/MenuPanel";
constexpr const char* kColumn = "MenuPanel/Canvas/MenuPanel/LeftObject";

std::vector<std::pair<std::string, Vector2>> ChildPositions(const char* path) {
    std::vector<std::pair<std::string, Vector2>> out;
    for (const ObjectRef& c : Find(path)->children())
        if (RectTransform* rt = RectOf(c.get())) out.emplace_back(c->name(), rt->position());
    return out;
}

TEST(HudLayout, PhoneShapedScreensMoveTheControlsInFromTheEdges) {
    struct Case {
        int width, height;
        Vector2 panelShift, columnShift;
    };
    const Case cases[] = {{2436, 1125, {0, -45}, {1125.0f / 2436.0f * 135.0f, 0}},
                          {1920, 1080, {0, 0}, {0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        PlayWorld w(PlayWorld::Options{false, c.width, c.height});
        const auto panelBefore = ChildPositions(kPanel);
        const auto columnBefore = ChildPositions(kColumn);
        LogCapture log;
        w.Frames(1);
        EXPECT_TRUE(log.HasContaining("info: RateWH " +
                                      std::to_string(static_cast<float>(c.width) / c.height).substr(0, 4)));
        const auto panelAfter = ChildPositions(kPanel);
        const auto columnAfter = ChildPositions(kColumn);
        ASSERT_EQ(panelBefore.size(), panelAfter.size());
        ASSERT_GE(panelBefore.size(), 4u);
        for (std::size_t i = 0; i < panelBefore.size(); ++i) {
            EXPECT_NEAR(panelAfter[i].second.x - panelBefore[i].second.x, c.panelShift.x, 1e-2f)
                << panelBefore[i].first;
            EXPECT_NEAR(panelAfter[i].second.y - panelBefore[i].second.y, c.panelShift.y, 1e-2f)
                << panelBefore[i].first;
        }
        // The column moved down with the panel; its buttons then moved right within it.
        ASSERT_EQ(columnBefore.size(), 2u);
        for (std::size_t i = 0; i < columnBefore.size(); ++i) {
            EXPECT_NEAR(columnAfter[i].second.x - columnBefore[i].second.x, c.columnShift.x + c.panelShift.x,
                        1e-2f);
            EXPECT_NEAR(columnAfter[i].second.y - columnBefore[i].second.y, c.columnShift.y + c.panelShift.y,
                        1e-2f);
        }
    }
}

using test::Overlap;

TEST(HudLayout, ControlsStayOnScreenApartAndReadableInLandscapeAndPortrait) {
    const std::pair<int, int> screens[] = {{960, 720},   {1024, 768},  {1280, 720},  {1680, 720},
                                           {2560, 1080}, {2436, 1125}, {2048, 1536}, {1125, 2436},
                                           {720, 1280},  {768, 1024}};
    const char* controls[] = {"MenuPanel/Canvas/MenuPanel/TopObject",
                              "MenuPanel/Canvas/MenuPanel/LeftObject/HintButton",
                              "MenuPanel/Canvas/MenuPanel/LeftObject/ReshuffleButton",
                              "MenuPanel/Canvas/MenuPanel/RightObject/ZoomInButton",
                              "MenuPanel/Canvas/MenuPanel/RightObject/ZoomOutButton",
                              "MenuPanel/Canvas/MenuPanel/ExitButton",
                              "MenuPanel/Canvas/MenuPanel/MuteButton",
                              "MenuPanel/Canvas/MenuPanel/PauseButton",
                              "MenuPanel/Canvas/MenuPanel/UndoButton",
                              "MenuPanel/Canvas/MenuPanel/RedoButton"};
    for (auto [width, height] : screens) {
        SCOPED_TRACE(::testing::Message() << width << "x" << height);
        PlayWorld w(PlayWorld::Options{false, width, height});
        w.Frames(1);
        const Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
        const float shortSide = static_cast<float>(std::min(width, height));
        std::vector<Rect> rects;
        for (const char* path : controls) {
            RectTransform* rt = RectOf(Find(path));
            ASSERT_NE(rt, nullptr) << path;
            const Rect r = rt->ScreenRect();
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= screen.width &&
                        r.y + r.height <= screen.height)
                << path;
            // A finger's width at least: about 7 mm on a phone, whichever way it is held; and not
            // oversized either, which a layout scaled by the long side would give in portrait.
            if (std::string(path).find("Button") != std::string::npos) {
                EXPECT_GE(r.width, 0.1f * shortSide) << path;
                EXPECT_LE(r.width, 0.2f * shortSide) << path;
            }
            rects.push_back(r);
        }
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(Overlap(rects[i], rects[j])) << controls[i] << " and " << controls[j];

        // The numbers of the top bar are at least 4 % of the shorter side tall, and each fits its cell.
        for (const char* value : {"LevelText", "TilesText", "TimeText", "BestText"}) {
            Label* l = Find(std::string("MenuPanel/Canvas/MenuPanel/TopObject/") + value)->Get<Label>();
            const float scale = RectOf(l->owner())->scale();
            EXPECT_GE(static_cast<float>(l->fontSize) * scale, 0.04f * shortSide) << value;
            // "00:00" in the bold face is under 3 em wide.
            EXPECT_GE(RectOf(l->owner())->ScreenRect().width, 2.9f * static_cast<float>(l->fontSize) * scale)
                << value;
        }

        // The room left for the shape touches no control, and is most of the screen.
        const Rect free = play::FreeArea(Find("MenuPanel/Canvas/MenuPanel"), width, height);
        for (std::size_t i = 0; i < rects.size(); ++i) EXPECT_FALSE(Overlap(free, rects[i])) << controls[i];
        EXPECT_GE(std::min(free.width, free.height), 0.7f * shortSide);

        // The final dialog, shown, fits too.
        Object* dialog = w.play()->FinalDialogObject.get();
        dialog->SetActive(true);
        const Rect d = RectOf(dialog)->ScreenRect();
        EXPECT_TRUE(d.x >= 0 && d.y >= 0 && d.x + d.width <= screen.width && d.y + d.height <= screen.height);
    }
}

TEST(HudLayout, TurningThePhoneLaysTheControlsOutAgain) {
    PlayWorld w(PlayWorld::Options{false, 2436, 1125});
    w.Frames(1);
    Screen::width = 1125;
    Screen::height = 2436;
    w.Frames(1);
    // Portrait now: the hint button sits in the bottom row, the bar and exit button on screen, the
    // buttons sized by the shorter side.
    const Rect hint = RectOf(Find("MenuPanel/Canvas/MenuPanel/LeftObject/HintButton"))->ScreenRect();
    EXPECT_LT(hint.y + hint.height, 0.2f * 2436);
    EXPECT_LE(hint.width, 0.2f * 1125);
    for (const char* path :
         {"MenuPanel/Canvas/MenuPanel/TopObject", "MenuPanel/Canvas/MenuPanel/ExitButton"}) {
        const Rect r = RectOf(Find(path))->ScreenRect();
        EXPECT_TRUE(r.x >= 0 && r.x + r.width <= 1125 && r.y >= 0 && r.y + r.height <= 2436) << path;
    }
    EXPECT_NEAR(w.play()->RateWH, 1125.0f / 2436.0f, 1e-4f);
}

}  // namespace
}  // namespace cubi::test
