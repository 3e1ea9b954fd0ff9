// Registers every scene, resource and shared static; the first scene is the main game.
#include "content/content.h"

#include "frontend/game_statics.h"
#include "platform/core/world.h"

namespace cubi {

void RegisterAllContent() {
    RegisterGameStatics();
    RegisterPlaceholderScene();
    RegisterBoardResources();
    RegisterMainGameScene();
    RegisterGalleryScene();
}

std::string FirstSceneName() {
    return "MainGame";
}

}  // namespace cubi
