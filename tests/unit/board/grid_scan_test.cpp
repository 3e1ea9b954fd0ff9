// The board's cell loops: z outermost then y then x, interior scans skip the border, extents written
// out of range from outside are clamped to the arrays, and a visit can stop the scan.
#include "board/grid_scan.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace cubi {
namespace {

using Cell = std::array<int, 3>;

std::vector<Cell> Visited(int mx, int my, int mz, GridFrom from) {
    std::vector<Cell> cells;
    ScanGrid(mx, my, mz, from, [&](int x, int y, int z) { cells.push_back({x, y, z}); });
    return cells;
}

TEST(GridScan, VisitsInScanOrder) {
    EXPECT_EQ(Visited(2, 2, 2, GridFrom::Edge),
              (std::vector<Cell>{
                  {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}}));
    EXPECT_EQ(Visited(3, 3, 1, GridFrom::Interior),
              (std::vector<Cell>{{1, 1, 0}, {2, 1, 0}, {1, 2, 0}, {2, 2, 0}}));
}

TEST(GridScan, ClampsExtentsToTheArrays) {
    struct Case {
        int mx, my, mz;
        std::size_t cells;
    };
    const Case cases[] = {
        {-5, 3, 3, 0},
        {3, 3, 0, 0},
        {kBoardGrid + 7, 1, 1, kBoardGrid},
        {1000, 1000, 1000, static_cast<std::size_t>(kBoardGrid * kBoardGrid * kBoardGrid)},
    };
    for (const Case& c : cases) {
        const auto cells = Visited(c.mx, c.my, c.mz, GridFrom::Edge);
        EXPECT_EQ(cells.size(), c.cells) << c.mx << " " << c.my << " " << c.mz;
        for (const Cell& cell : cells) EXPECT_TRUE(InBoardGrid(cell[0], cell[1], cell[2]));
    }
}

TEST(GridScan, AVisitReturningFalseStopsTheScan) {
    int seen = 0;
    const bool finished = ScanGrid(4, 4, 4, GridFrom::Edge, [&](int x, int y, int z) {
        ++seen;
        return !(x == 1 && y == 2 && z == 0);
    });
    EXPECT_FALSE(finished);
    EXPECT_EQ(seen, 2 * 4 + 2);
    EXPECT_TRUE(ScanGrid(2, 2, 2, GridFrom::Edge, [](int, int, int) { return true; }));
}

}  // namespace
}  // namespace cubi
