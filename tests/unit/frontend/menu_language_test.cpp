// The menu's title and help pictures follow the device language: the Chinese sprites on a Chinese
// device, the scene's own pictures elsewhere.
#include <gtest/gtest.h>

#include <string>

#include "content/content.h"
#include "frontend/start_script.h"
#include "platform/core/object.h"
#include "platform/core/statics.h"
#include "platform/core/world.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "platform/ui/widgets.h"
#include "tests/unit/support/content_world.h"

namespace cubi {
namespace {

struct Pictures {
    std::string title, help;
};

Pictures MenuPictures(bool chinese) {
    test::ResetContentWorld();
    StartScript::LangZhFlag = chinese;
    World& world = World::Current();
    world.ClearAll();
    world.LoadSceneNow("Menu");
    world.RunFrame(1.0f / 60);
    Pictures p;
    if (Object* title = world.Find("MenuObjects/Title")) p.title = title->Get<Image>()->sprite;
    // The help picture is hidden by now, so it is reached through its parent.
    if (Object* objects = world.Find("MenuCanvas/MenuObjects"))
        if (Object* help = objects->FindChild("HelpImage/Card")) p.help = help->Get<Image>()->sprite;
    world.ClearAll();
    Log::SetSink(nullptr);
    return p;
}

TEST(MenuLanguage, ChineseDeviceShowsTheChinesePictures) {
    const Pictures zh = MenuPictures(true);
    EXPECT_EQ(zh.title, "Menu/title_zh");
    EXPECT_EQ(zh.help, "Menu/help_zh");
    const Pictures other = MenuPictures(false);
    EXPECT_EQ(other.title, "Title");
    EXPECT_EQ(other.help, "Help");
}

}  // namespace
}  // namespace cubi
