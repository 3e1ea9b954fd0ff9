// Each screen asks for the art of the one after it, so those pages decode ahead: the start screen for
// what the menu draws (the showcase's mahjong faces whatever tile style is chosen), the menu for the
// chosen style's faces, which the level page shows.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "frontend/records.h"
#include "platform/core/screen.h"
#include "platform/core/statics.h"
#include "platform/core/world.h"
#include "platform/render/atlas.h"
#include "platform/render/frame.h"
#include "platform/render/render_backend.h"
#include "platform/services/prefs.h"
#include "platform/ui/gui.h"
#include "tests/unit/support/content_world.h"

namespace cubi {
namespace {

// The art pages a frame reads, as the renderer works them out before drawing it.
std::set<int> PagesDrawn(const render::FrameData& frame) {
    std::set<int> pages;
    for (const render::CameraPass& pass : frame.passes)
        for (const render::DrawItem& item : pass.items)
            if (item.kind == render::DrawItem::Kind::Mesh)
                for (int i = item.first; i < item.first + item.count; ++i)
                    if (frame.instances[static_cast<std::size_t>(i)].uv[2] != 0) pages.insert(item.page);
    for (const render::SpriteVertex& v : frame.sprites)
        if (v.extra[1] == static_cast<std::uint8_t>(render::SpriteMode::Image) &&
            v.extra[0] < render::kArtPages)
            pages.insert(v.extra[0]);
    return pages;
}

TEST(ArtAskedAhead, TheMenusPagesWhileTheBarFillsThenTheLevelPagesFaces) {
    render::Atlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.LoadIndex(DefaultArtDir(), error)) << error << ": build the cubi_art target";
    Screen::width = 1280;
    Screen::height = 720;
    for (const int style : {0, 1}) {
        SCOPED_TRACE(style ? "fruit chosen" : "mahjong chosen");
        test::ResetContentWorld();
        WriteSelStyle(style);
        World& world = World::Current();
        world.ClearAll();
        render::TakePreparedArt();
        world.LoadSceneNow("Start");
        std::set<int> asked;
        for (const std::string& name : render::TakePreparedArt())
            if (const render::Picture* p = atlas.Find(name)) asked.insert(p->page);
        render::FrameBuilder builder(atlas, nullptr);
        render::FrameData frame;
        world.RunFrame(1.0f / 60);
        builder.Build(world, GUI::Commands(), {}, frame);
        const std::set<int> shown = PagesDrawn(frame);  // on screen already, in the start screen
        asked.insert(shown.begin(), shown.end());
        world.LoadSceneNow("Menu");
        std::set<int> askedByMenu;
        for (const std::string& name : render::TakePreparedArt())
            if (const render::Picture* p = atlas.Find(name)) askedByMenu.insert(p->page);
        EXPECT_TRUE(askedByMenu.count(style ? render::kPageFruit : render::kPageMahjong))
            << "the chosen style's faces, for the level page";
        for (int i = 0; i < 3; ++i) world.RunFrame(1.0f / 60);
        builder.Build(world, GUI::Commands(), {}, frame);
        const std::set<int> drawn = PagesDrawn(frame);
        EXPECT_TRUE(drawn.count(render::kPageMahjong)) << "the showcase turns behind the buttons";
        for (const int page : drawn) {
            if (render::PageHeldAlways(page)) continue;
            EXPECT_TRUE(asked.count(page))
                << render::PageFile(page) << " decodes only once the menu draws it";
        }
    }
    World::Current().ClearAll();
    Statics::ResetAll();
}

}  // namespace
}  // namespace cubi
