// The board's loops over its cells, in the one order every pass relies on (z outermost, then y, then
// x), bounded by the layout's extents clamped to the arrays: statics can be written from outside
// (scenario scripts), so no loop may trust them. Scans of the choosable cells start at 1 on x and y,
// since the border row and column hold no tile a player can pick.
#pragma once

#include <type_traits>

#include "board/make_cube.h"

namespace cubi {

enum class GridFrom { Edge = 0, Interior = 1 };

// Calls visit(x, y, z) for each cell in scan order; a visit returning bool stops the scan on false.
// Returns false when a visit stopped it.
template <class Visit>
bool ScanGrid(int maxX, int maxY, int maxZ, GridFrom from, Visit&& visit) {
    const int mx = ClampExtent(maxX), my = ClampExtent(maxY), mz = ClampExtent(maxZ);
    const int first = static_cast<int>(from);
    for (int z = 0; z < mz; ++z)
        for (int y = first; y < my; ++y)
            for (int x = first; x < mx; ++x) {
                if constexpr (std::is_same_v<std::invoke_result_t<Visit&, int, int, int>, bool>) {
                    if (!visit(x, y, z)) return false;
                } else {
                    visit(x, y, z);
                }
            }
    return true;
}

}  // namespace cubi
