// Registration of every scene and resource the game has.
#pragma once

#include <string>

namespace cubi {

void RegisterAllContent();
// The scene a run starts at when no --scene is given.
std::string FirstSceneName();
// A picture on the faces page of tile style `style` (0 mahjong, 1 fruit), for PrepareArt.
const char* StyleFacesPicture(int style);

// Per-area registration, each in its own file.
void RegisterPlaceholderScene();
void RegisterBootScene();
void RegisterStartScene();
void RegisterBoardResources();
void RegisterMainGameScene();
void RegisterGalleryScene();
void RegisterMenuScene();
void RegisterLevelSingleScene();
void RegisterLevelThemedScene();
void RegisterLevelRandomScene();
void RegisterLevelChallengeScene();

}  // namespace cubi
