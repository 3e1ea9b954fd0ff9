// The menu on phone and desktop shapes: every control on screen, none on another, and none under the
// banner strip at the bottom.
#include "frontend/menu_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ad_overlay.h"
#include "content/content.h"
#include "frontend/start_script.h"
#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/core/statics.h"
#include "platform/core/world.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"
#include "tests/unit/support/content_world.h"
#include "tests/unit/support/rect_overlap.h"

namespace cubi {
namespace {

struct Placed {
    std::string name;
    Rect rect;
    bool button;
};

using test::Overlap;

void Collect(Object& o, std::vector<Placed>& out) {
    if (!o.activeInHierarchy()) return;
    if (o.name() == "HelpImage" || o.name() == "SoundSettings") return;  // overlays, shown one at a time
    RectTransform* rt = RectOf(&o);
    if (rt && o.Get<Button>()) out.push_back({o.name(), rt->ScreenRect(), true});
    Label* l = o.Get<Label>();
    if (rt && l && !l->text.empty())
        out.push_back({o.parent() ? o.parent()->name() + "/" + o.name() : o.name(), rt->ScreenRect(), false});
    if (rt && o.name() == "Title") out.push_back({"Title", rt->ScreenRect(), true});
    for (const ObjectRef& c : o.children())
        if (Object* k = c.get()) Collect(*k, out);
}

std::vector<Placed> MenuAt(int width, int height) {
    test::ResetContentWorld();
    StartScript::PrivacyButtonFlag = true;  // the fullest menu
    Screen::width = width;
    Screen::height = height;
    World& world = World::Current();
    world.ClearAll();
    world.LoadSceneNow("Menu");
    world.RunFrame(1.0f / 60);
    world.RunFrame(1.0f / 60);
    std::vector<Placed> out;
    if (Object* objects = world.Find("MenuCanvas/MenuObjects")) {
        // The continue bar shows only with a level saved; its place must be free all the same.
        if (Object* bar = objects->FindChild("PbContinue")) bar->SetActive(true);
        Collect(*objects, out);
    }
    world.ClearAll();
    Log::SetSink(nullptr);
    return out;
}

TEST(MenuLayout, BannerHeightMatchesTheAdStandIn) {
    for (int h : {480, 720, 1125, 2436}) EXPECT_FLOAT_EQ(MenuBannerPixels(h), AdBannerHeight(h)) << h;
}

TEST(MenuLayout, ControlsStayOnScreenApartAndClearOfTheBanner) {
    const struct {
        int w, h;
    } screens[] = {{1280, 720}, {2436, 1125}, {1125, 2436}, {720, 1280}, {1920, 1080}};
    for (const auto& s : screens) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        const std::vector<Placed> placed = MenuAt(s.w, s.h);
        ASSERT_GT(placed.size(), 20u);
        const Rect banner{0, 0, static_cast<float>(s.w), AdBannerHeight(s.h)};
        for (const Placed& p : placed) {
            EXPECT_FALSE(Overlap(p.rect, banner)) << p.name << " is under the banner";
            EXPECT_GE(p.rect.x, 0) << p.name;
            EXPECT_GE(p.rect.y, 0) << p.name;
            EXPECT_LE(p.rect.x + p.rect.width, static_cast<float>(s.w)) << p.name;
            EXPECT_LE(p.rect.y + p.rect.height, static_cast<float>(s.h)) << p.name;
        }
        for (std::size_t i = 0; i < placed.size(); ++i)
            for (std::size_t j = i + 1; j < placed.size(); ++j) {
                const Placed &a = placed[i], &b = placed[j];
                if (!a.button || !b.button) continue;
                // The small pages button sits on its play button's corner, as a badge.
                const bool badge = (a.name.rfind("PbPages", 0) == 0) != (b.name.rfind("PbPages", 0) == 0);
                if (badge) continue;
                EXPECT_FALSE(Overlap(a.rect, b.rect)) << a.name << " overlaps " << b.name;
            }
        // A caption must not run into a button other than its own.
        for (const Placed& label : placed) {
            if (label.button) continue;
            for (const Placed& b : placed) {
                if (b.button && label.name.rfind(b.name + "/", 0) != 0 && b.name != "Title") {
                    EXPECT_FALSE(Overlap(label.rect, b.rect)) << label.name << " runs into " << b.name;
                }
            }
        }
    }
}

}  // namespace
}  // namespace cubi
