// Draws the ads service's local stand-ins over the game: the banner strip and the full-screen card.
#pragma once

#include <vector>

#include "platform/services/ads.h"
#include "platform/ui/gui.h"

namespace cubi {

// Appends the commands for what the overlay shows on a screen of width x height pixels.
void AppendAdOverlay(const AdOverlay& overlay, int width, int height, std::vector<GUICommand>& out);

// Height in pixels of the banner strip on a screen of that height.
float AdBannerHeight(int height);

}  // namespace cubi
