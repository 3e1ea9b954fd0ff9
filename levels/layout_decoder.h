// Layout strings: one text per level, layers bottom-up, rows within a layer, cells within a row.
// "#" and "@" hold a tile, "-" ends a row, "/" ends a layer, "z" ends the layout, anything else is an
// empty cell. This is the only decoder; the board, the level previews and the menu showcase share it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace cubi {

inline constexpr int kLayoutGrid = 20;         // board arrays are 20 x 20 x 20
inline constexpr int kLayoutScanLimit = 5000;  // characters read at most
inline constexpr int kLayoutMaxIndex = 18;     // highest x, y or z a layout may reach
inline constexpr int kLayoutMaxTiles = 272;    // the deal has faces for at most this many tiles

struct DecodedLayout {
    // Index (x * 20 + y) * 20 + z; 0 for an empty cell, else the character code (35 "#", 64 "@").
    // Only cells inside [0, defMaxX) x [0, defMaxY) x [0, defMaxZ) are filled.
    std::array<std::uint8_t, kLayoutGrid * kLayoutGrid * kLayoutGrid> cells{};
    int defMaxX = 0;
    int defMaxY = 0;
    int defMaxZ = 0;
    int tiles = 0;       // every tile character met before "z", stored or not
    int layers = 0;      // "/" before the first "z"
    int firstLayer = 0;  // y of the bottom layer
    // Empty when the layout fits the grid; otherwise what is wrong. Cells that would fall outside the
    // grid are never written and the extents are clamped to it, so loops over them stay in bounds.
    std::string error;

    int At(int x, int y, int z) const {
        if (x < 0 || y < 0 || z < 0 || x >= kLayoutGrid || y >= kLayoutGrid || z >= kLayoutGrid) return 0;
        return cells[static_cast<std::size_t>((x * kLayoutGrid + y) * kLayoutGrid + z)];
    }
};

// Number of "/" met before the first "z" within the scan limit.
int CountLayoutLayers(std::string_view layout);

// y of the bottom layer for a layout of that many layers; taller layouts start lower so the top layer
// stays within the grid.
int FirstLayerFor(int layers);

DecodedLayout DecodeLayout(std::string_view layout);

// Why a decoded layout cannot be played (decoding error, no tiles, odd count, too many tiles, tiles
// outside the decoded extents), or empty when it can. Layouts of the built-in tables always pass; this
// is for layouts read from a file.
std::string CheckPlayable(const DecodedLayout& layout);

}  // namespace cubi
