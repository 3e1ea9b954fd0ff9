// Screen size defaults to the window size the game opens with.
#include "platform/core/screen.h"

namespace cubi {
int Screen::width = 1280;
int Screen::height = 720;
float Screen::dpiScale = 1.0f;
}  // namespace cubi
