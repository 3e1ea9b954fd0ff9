// The start screen on phone and desktop shapes: the title, the bar and its caption all on screen and
// apart, also after the window turns.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/core/statics.h"
#include "platform/core/world.h"
#include "platform/services/log.h"
#include "platform/ui/canvas.h"
#include "tests/unit/support/content_world.h"
#include "tests/unit/support/rect_overlap.h"

namespace cubi {
namespace {

using test::Overlap;

void ExpectStartFits(World& world, int w, int h) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Screen::width = w;
    Screen::height = h;
    world.RunFrame(1.0f / 60);
    Rect rects[3];
    const char* names[3] = {"StartCanvas/Title", "StartCanvas/TimeBarBack", "StartCanvas/Caption"};
    for (int i = 0; i < 3; ++i) {
        Object* o = world.Find(names[i]);
        ASSERT_TRUE(o && o->Get<RectTransform>()) << names[i];
        const Rect r = o->Get<RectTransform>()->ScreenRect();
        EXPECT_GE(r.x, 0) << names[i];
        EXPECT_GE(r.y, 0) << names[i];
        EXPECT_LE(r.x + r.width, static_cast<float>(w)) << names[i];
        EXPECT_LE(r.y + r.height, static_cast<float>(h)) << names[i];
        EXPECT_GT(r.width, w * 0.3f) << names[i] << " is too small to read";
        rects[i] = r;
    }
    EXPECT_FALSE(Overlap(rects[0], rects[1])) << "the title runs into the bar";
    EXPECT_FALSE(Overlap(rects[1], rects[2])) << "the bar runs into its caption";
}

TEST(StartLayout, TitleAndBarFitEveryScreenShapeAndFollowATurn) {
    test::ResetContentWorld();
    Screen::width = 1280;
    Screen::height = 720;
    World& world = World::Current();
    world.ClearAll();
    world.LoadSceneNow("Start");
    world.RunFrame(1.0f / 60);
    // The same scene through a desktop window, a phone held upright, turned, and upright again.
    const struct {
        int w, h;
    } screens[] = {{1280, 720}, {1125, 2436}, {2436, 1125}, {720, 1280}, {1920, 1080}, {390, 844}};
    for (const auto& s : screens) ExpectStartFits(world, s.w, s.h);
    // The start-up wait and the screen are shared with the other tests of this binary.
    world.ClearAll();
    Statics::ResetAll();
    Screen::width = 1280;
    Screen::height = 720;
    Log::SetSink(nullptr);
}

}  // namespace
}  // namespace cubi
