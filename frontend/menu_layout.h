// Where the menu's controls go on a given screen. Landscape keeps the title on top, the modes and the
// tile styles in side columns, statistics in the top corner opposite sound and the play panel at the
// bottom; portrait stacks them, with help, privacy and statistics in that top corner. Either way a strip
// at the bottom stays clear for the banner.
#pragma once

#include "platform/core/behaviour.h"

namespace cubi {

class Object;

// Lays the menu canvas ("MenuCanvas" with "MenuObjects" below it) out for a screen of this size in
// pixels. Safe to call again after the screen changes shape.
void ArrangeMenu(Object* canvasObject, int width, int height);

// Height in pixels of the banner strip shown at the bottom of a screen of that height: 50 units that
// grow with the screen beyond 720 lines, as density-independent pixels do.
float MenuBannerPixels(int height);

// Lays the menu out at start and again whenever the window changes shape.
class MenuLayout : public Behaviour {
  public:
    void Start() override;
    void Update() override;

  private:
    int width_ = 0, height_ = 0;
};

}  // namespace cubi
