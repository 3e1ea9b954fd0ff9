// Registers every scene, resource and shared static; the first scene is "Boot".
#include "content/content.h"

#include "content/game_statics.h"
#include "content/mode_scene_parts.h"
#include "platform/core/world.h"
#include "play/play_statics.h"

namespace cubi {

void RegisterAllContent() {
    RegisterGameStatics();
    RegisterPlayStatics();
    RegisterPlaceholderScene();
    RegisterBootScene();
    RegisterStartScene();
    RegisterBoardResources();
    RegisterMainGameScene();
    RegisterGalleryScene();
    RegisterMenuScene();
    RegisterLevelSingleScene();
    RegisterModeResources();
    RegisterLevelThemedScene();
    RegisterLevelRandomScene();
    RegisterLevelChallengeScene();
}

// Must match the name RegisterBootScene registers its scene under.
std::string FirstSceneName() {
    return "Boot";
}

// Style 0 gives the mahjong picture and every other value the fruit one, so an out-of-range style
// still gets a picture. The result is a string literal: it stays valid for the whole run and the
// caller must not free it.
const char* StyleFacesPicture(int style) {
    return style != 0 ? "FrCubeBox_01" : "MjCubeBox_w1";
}

}  // namespace cubi
