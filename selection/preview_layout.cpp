// The preview decoder and the table each theme's previews read from.
#include "selection/preview_layout.h"

#include <algorithm>

#include "levels/level_tables.h"

namespace cubi {

// Layout text is picked by theme and level, decoded into a small grid, and each cell then gets an
// offset from the preview's centre. The decoder walks the text with a column, row and layer
// counter that start at 1, and the extents it leaves are exclusive upper bounds that the offset
// functions centre on. "##-#/z" fills (1,1,1), (2,1,1) and (1,1,2) and leaves all three extents at
// 3. Each decode starts from a cleared layout, so nothing carries over from the one before.
void DecodePreviewLayout(const std::string& text, PreviewLayout& out) {
    out = PreviewLayout{};
    constexpr std::size_t kMaxChars = 5000;
    int c = 1, r = 1, l = 1;
    int widest = 0, deepest = 0, tiles = 0;
    bool ended = false;
    const std::size_t n = std::min(text.size(), kMaxChars);
    for (std::size_t i = 0; i < n && !ended; ++i) {
        const char ch = text[i];
        switch (ch) {
            case '#':
            case '@':
                // Column, layer and row become x, y and z. No lower check is needed, as the
                // counters start at 1 and only grow or return to 1.
                if (c < PreviewLayout::kSize && r < PreviewLayout::kSize && l < PreviewLayout::kSize)
                    out.cells[c][l][r] = static_cast<unsigned char>(ch);
                ++tiles;
                ++c;
                break;
            case '-':
                // Gaps count as well as tiles: one tile and two gaps before '-' make a width of 3.
                widest = std::max(widest, c - 1);
                ++r;
                c = 1;
                break;
            case '/':
                deepest = std::max(deepest, r);
                ++l;
                r = 1;
                c = 1;
                break;
            case 'z':
                ended = true;
                break;
            default:
                // Any other character, a line break included, is a gap one column wide.
                ++c;
                break;
        }
    }
    // The extents bound the copy into the grid, so they never exceed it.
    out.DefMaxX = std::min(widest + 1, PreviewLayout::kSize);
    out.DefMaxZ = std::min(deepest + 1, PreviewLayout::kSize);
    // Without a closing 'z' only y = 0 stays inside the extents; it never holds a tile, so the
    // loop below empties the grid.
    out.DefMaxY = ended ? std::min(l + 1, PreviewLayout::kSize) : 1;
    out.CardDefAmount = tiles;
    // Only the block inside the extents is kept; cells beyond it were read but are not drawn.
    for (int x = 0; x < PreviewLayout::kSize; ++x)
        for (int y = 0; y < PreviewLayout::kSize; ++y)
            for (int z = 0; z < PreviewLayout::kSize; ++z)
                if (x >= out.DefMaxX || y >= out.DefMaxY || z >= out.DefMaxZ) out.cells[x][y][z] = 0;
}

const std::string& PreviewLayoutText(int theme, bool newVer, int level) {
    static const std::string kEmpty;
    if (newVer) {
        switch (theme) {
            case 10:
                return LayoutOrEmpty(LevelTable0::TabDef0(), level);
            case 11:
                return LayoutOrEmpty(LevelTable31::TabDef0(), level);
            case 12:
                return LayoutOrEmpty(LevelTable32::TabDef0(), level);
            default:
                return kEmpty;
        }
    }
    switch (theme) {
        case 0: {
            const int* e = LevelScript::MaxEveryLevel;
            // Theme 0 runs through three tables in turn, each indexed from 0: with counts of 10
            // and 20, level 35 is entry 5 of the third.
            if (level < e[0]) return LayoutOrEmpty(LevelTable0::TabDef0(), level);
            if (level < e[0] + e[1]) return LayoutOrEmpty(LevelTable1::TabDef0(), level - e[0]);
            return LayoutOrEmpty(LevelTable2::TabDef0(), level - e[0] - e[1]);
        }
        case 1:
            return LayoutOrEmpty(LevelTable20::TabDef0(), level);
        case 2:
            return LayoutOrEmpty(LevelTable21::TabDef0(), level);
        default:
            return kEmpty;
    }
}

float PreviewOffsetX(const PreviewStep& step, int x, int defMaxX) {
    // The halving is in integers, so an extent of 3 puts x = 1 at offset 0.
    return step.x * static_cast<float>(x - defMaxX / 2);
}

float PreviewOffsetY(const PreviewStep& step, int y) {
    return step.y * static_cast<float>(y - 1) - 2.0f;
}

float PreviewOffsetZ(const PreviewStep& step, int z, int defMaxZ) {
    // Here the half is kept: an extent of 3 puts z = 1 and z = 2 evenly at -0.4 and 0.4 with the
    // default step.
    return step.z * (static_cast<float>(z) - static_cast<float>(defMaxZ) * 0.5f);
}

}  // namespace cubi
