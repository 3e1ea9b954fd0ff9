// Registers every scene and resource; the first scene is the main game once it exists.
#include "content/content.h"

#include "platform/core/world.h"

#ifdef CUBI_HAVE_FRONTEND
#include "frontend/game_statics.h"
#endif

namespace cubi {

void RegisterAllContent() {
    RegisterPlaceholderScene();
#ifdef CUBI_HAVE_FRONTEND
    RegisterGameStatics();
#endif
#ifdef CUBI_HAVE_BOARD_CONTENT
    RegisterBoardResources();
    RegisterMainGameScene();
#endif
#ifdef CUBI_HAVE_RENDER
    RegisterGalleryScene();
#endif
}

std::string FirstSceneName() {
    return World::Current().HasScene("MainGame") ? "MainGame" : "Placeholder";
}

}  // namespace cubi
