/*
 * Turns a layout string into a grid of tile codes and tells whether that grid can be played. A
 * first pass counts the layers, which fixes the height of the bottom one; a second pass walks the
 * same characters with an x, y, z cursor, writes tiles to a scratch grid and measures the extents.
 * Only cells within those extents reach the result. Problems are gathered as text in the result,
 * and the playability check reads that text before it looks at the tiles.
 */
#include "levels/layout_decoder.h"

#include <algorithm>
#include <cstddef>

namespace cubi {
namespace {

// Joins messages with "; " and skips one whose text is already there.
void AddError(std::string& error, std::string_view what) {
    if (error.find(what) != std::string::npos) return;
    if (!error.empty()) error += "; ";
    error += what;
}

// Both passes stop at this same end, so the layer count always matches the layers the decoder
// walks.
std::size_t ScanEnd(std::string_view layout) {
    return std::min<std::size_t>(layout.size(), kLayoutScanLimit);
}

}  // namespace

int CountLayoutLayers(std::string_view layout) {
    int count = 0;
    const std::size_t end = ScanEnd(layout);
    for (std::size_t i = 0; i < end; ++i) {
        if (layout[i] == 'z') break;
        if (layout[i] == '/') ++count;
    }
    return count;
}

// For 7, 8 or 9 layers the cursor ends at the same height: 3 + 7, 2 + 8 and 1 + 9 are all 10.
int FirstLayerFor(int layers) {
    if (layers <= 7) return 3;
    if (layers == 8) return 2;
    return 1;
}

DecodedLayout DecodeLayout(std::string_view layout) {
    DecodedLayout out;
    out.layers = CountLayoutLayers(layout);
    out.firstLayer = FirstLayerFor(out.layers);

    // The scratch grid takes every cell that fits; only the measured extents are copied out below, so
    // a tile beyond them (an overlong last row of a layer) is counted but not placed.
    std::array<std::uint8_t, kLayoutGrid * kLayoutGrid * kLayoutGrid> scratch{};
    // Cells count from 1, so index 0 of x and z stays empty.
    int x = 1, y = out.firstLayer, z = 1;
    int widest = 0, deepest = 0;
    bool ended = false;
    bool wide = false, deep = false, tall = false;
    const std::size_t end = ScanEnd(layout);
    for (std::size_t i = 0; i < end; ++i) {
        const char c = layout[i];
        if (c == 'z') {
            ended = true;
            break;
        }
        // x is already one past the row's last cell, hence x - 1. In "##-" x ends at 3 and the row
        // is 2 wide.
        if (c == '-') {
            widest = std::max(widest, x - 1);
            ++z;
            x = 1;
        } else if (c == '/') {
            deepest = std::max(deepest, z);
            ++y;
            z = 1;
            x = 1;
        } else {
            if (x > kLayoutMaxIndex) wide = true;
            if (z > kLayoutMaxIndex) deep = true;
            if (y > kLayoutMaxIndex) tall = true;
            if (c == '#' || c == '@') {
                if (x <= kLayoutMaxIndex && y <= kLayoutMaxIndex && z <= kLayoutMaxIndex) {
                    scratch[static_cast<std::size_t>((x * kLayoutGrid + y) * kLayoutGrid + z)] =
                        static_cast<std::uint8_t>(c);
                }
                ++out.tiles;
            }
            ++x;
        }
    }
    // Setting y to 0 shrinks the y extent to 1, below every layer, so an unterminated layout
    // places no tiles.
    if (!ended) {
        y = 0;
        AddError(out.error, "no \"z\" within the first 5000 characters");
    }
    if (wide || widest > kLayoutMaxIndex) AddError(out.error, "row longer than 18 cells");
    if (deep || deepest > kLayoutMaxIndex) AddError(out.error, "layer with more than 18 rows");
    // Each "/" leaves y one above the layer it closed. Eighteen layers start at 1 and end at 19,
    // which is refused.
    if (tall || y > kLayoutMaxIndex) AddError(out.error, "too many layers: the top layer is above y = 18");

    out.defMaxX = std::min(widest + 1, kLayoutGrid);
    out.defMaxY = std::min(y + 1, kLayoutGrid);
    out.defMaxZ = std::min(deepest + 1, kLayoutGrid);
    for (int cx = 0; cx < out.defMaxX; ++cx) {
        for (int cy = 0; cy < out.defMaxY; ++cy) {
            for (int cz = 0; cz < out.defMaxZ; ++cz) {
                const auto at = static_cast<std::size_t>((cx * kLayoutGrid + cy) * kLayoutGrid + cz);
                out.cells[at] = scratch[at];
            }
        }
    }
    return out;
}

std::string CheckPlayable(const DecodedLayout& layout) {
    if (!layout.error.empty()) return layout.error;
    if (layout.tiles == 0) return "no tiles";
    if (layout.tiles % 2 != 0) return "odd tile count (" + std::to_string(layout.tiles) + ")";
    if (layout.tiles > kLayoutMaxTiles) {
        return "more than 272 tiles (" + std::to_string(layout.tiles) + ")";
    }
    const auto placed = static_cast<int>(
        std::count_if(layout.cells.begin(), layout.cells.end(), [](std::uint8_t c) { return c != 0; }));
    // In "##/z" no "-" measures the row, so defMaxX is 1, neither tile is copied and the message
    // reports 2 tiles.
    if (placed != layout.tiles) {
        return std::to_string(layout.tiles - placed) + " tiles outside the decoded extents";
    }
    return {};
}

}  // namespace cubi
