// The program's desktop icon: a cube built of tiles, as PNGs at the usual launcher sizes and as SVG.
// Both come from one list of flat shapes, so every size and the vector version agree.
#pragma once

#include <string>
#include <vector>

#include "tools/artgen/image.h"

namespace artgen {

// A filled polygon in icon units (0..1 across, y down). `grow` widens it by that much on every side
// with rounded corners (a round-joined stroke in SVG).
struct IconShape {
    std::vector<Vec2> points;
    Color fill;
    float grow = 0.f;
};

inline const std::vector<int> kIconSizes = {48, 64, 128, 256};

std::vector<IconShape> IconShapes();
Image DrawDesktopIcon(int size);
std::string IconSvg();

// Writes DIR/NxN/apps/cubitaire.png for every size and DIR/scalable/apps/cubitaire.svg, the layout of
// an icon theme, so DIR installs as it is. False with *error set when a file cannot be written.
bool WriteIcons(const std::string& dir, std::string* error);

}  // namespace artgen
