// Decoding a layout string into the small grid a level preview draws from. Unlike the board's decoder
// it keeps the first layer at y = 1 with no vertical shift, and it widens the extents only where a row
// ('-') or a layer ('/') is closed, so a shape's last row and an unclosed last layer do not count.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace cubi {

struct PreviewLayout {
    static constexpr int kSize = 20;  // grid bounds per axis; index 0 stays empty
    // Cell [x][y][z] holds the layout character's code ('#' 35 or '@' 64) of a tile, 0 elsewhere.
    std::array<std::array<std::array<int, kSize>, kSize>, kSize> cells{};
    int DefMaxX = 0;
    int DefMaxY = 0;
    int DefMaxZ = 0;
    int CardDefAmount = 0;  // tile characters read, even those outside the grid
};

// Reads at most 5000 characters; characters that would land outside the grid are counted but dropped.
void DecodePreviewLayout(const std::string& text, PreviewLayout& out);

// The layout a preview shows for a level index of a theme; the empty layout for unknown themes.
const std::string& PreviewLayoutText(int theme, bool newVer, int level);

// A preview cube's offset from the preview's centre for cell (x, y, z) of a layout with these extents.
struct PreviewStep {
    float x = 0.8f, y = 0.8f, z = 0.8f;
};
float PreviewOffsetX(const PreviewStep& step, int x, int defMaxX);
float PreviewOffsetY(const PreviewStep& step, int y);
float PreviewOffsetZ(const PreviewStep& step, int z, int defMaxZ);

}  // namespace cubi
