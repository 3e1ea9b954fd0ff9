// Registers every scene, resource and shared static; the first scene is the main game.
#include "content/content.h"

#include "frontend/game_statics.h"
#include "platform/core/world.h"
#include "play/play_statics.h"

namespace cubi {

void RegisterAllContent() {
    RegisterGameStatics();
    RegisterPlayStatics();
    RegisterPlaceholderScene();
    RegisterBoardResources();
    RegisterMainGameScene();
    RegisterGalleryScene();
    RegisterMenuScene();
    RegisterLevelSingleScene();
}

std::string FirstSceneName() {
    return "MainGame";
}

}  // namespace cubi
