// Keyboard focus geometry: arrow moves on a grid and on a skewed view, the preference for some points,
// and Tab's reading order with rows that are not quite level.
#include "platform/ui/focus_navigation.h"

#include <gtest/gtest.h>

#include <vector>

namespace cubi {
namespace {

// A 3 x 3 grid, 100 px apart, row 0 at the top: index = row * 3 + column.
std::vector<FocusPoint> Grid() {
    std::vector<FocusPoint> g;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            g.push_back(
                {{100.0f * static_cast<float>(col), 300.0f - 100.0f * static_cast<float>(row)}, true});
    return g;
}

TEST(FocusNavigation, ArrowsOnAGridGoToTheNeighbour) {
    const auto g = Grid();
    const struct {
        int from;
        Vector2 dir;
        int want;
    } cases[] = {
        {4, {1, 0}, 5},  {4, {-1, 0}, 3}, {4, {0, 1}, 1},
        {4, {0, -1}, 7}, {2, {1, 0}, -1},  // at the edge: nothing further that way
        {0, {0, 1}, -1}, {3, {1, 0}, 4},  // straight ahead beats the diagonal ones at the same distance along
    };
    for (const auto& c : cases)
        EXPECT_EQ(NearestInDirection(g, g[static_cast<std::size_t>(c.from)].at, c.dir, c.from), c.want)
            << "from " << c.from << " towards " << c.dir.x << "," << c.dir.y;
}

TEST(FocusNavigation, StraightAheadBeatsNearerButFarToTheSide) {
    // Right of the origin: one point 60 px ahead and 55 px up, one 150 px straight ahead.
    const std::vector<FocusPoint> p = {{{0, 0}, true}, {{60, 55}, true}, {{150, 0}, true}};
    EXPECT_EQ(NearestInDirection(p, p[0].at, {1, 0}, 0), 2);
    // Nothing beyond the cone: a point nearly straight above is not "right".
    const std::vector<FocusPoint> q = {{{0, 0}, true}, {{10, 100}, true}};
    EXPECT_EQ(NearestInDirection(q, q[0].at, {1, 0}, 0), -1);
}

TEST(FocusNavigation, PreferredPointsComeFirstOthersOnlyWhenNoneLiesThatWay) {
    std::vector<FocusPoint> p = {{{0, 0}, true}, {{50, 0}, false}, {{200, 0}, true}, {{0, -80}, false}};
    EXPECT_EQ(NearestInDirection(p, p[0].at, {1, 0}, 0), 2);   // the free one further on
    EXPECT_EQ(NearestInDirection(p, p[0].at, {0, -1}, 0), 3);  // only a blocked one lies below
    EXPECT_EQ(NearestInDirection(p, p[0].at, {0, 0}, 0), -1);  // no direction, no move
}

TEST(FocusNavigation, ReadingOrderTakesRowsTopDownAndEachLeftToRight) {
    // Two rows, each a little skewed as a perspective view draws them, given out of order.
    const std::vector<Vector2> p = {{300, 96}, {100, 205}, {200, 100}, {300, 210}, {100, 104}, {200, 200}};
    EXPECT_EQ(ReadingOrder(p, 30.0f), (std::vector<int>{1, 5, 3, 4, 2, 0}));
    // A tolerance below the skew splits the rows apart: then it is plain top to bottom.
    EXPECT_EQ(ReadingOrder(p, 2.0f), (std::vector<int>{3, 1, 5, 4, 2, 0}));
}

TEST(FocusNavigation, StepInOrderWrapsBothWays) {
    const std::vector<int> order = {4, 2, 7};
    EXPECT_EQ(StepInOrder(order, 2, false), 7);
    EXPECT_EQ(StepInOrder(order, 7, false), 4);
    EXPECT_EQ(StepInOrder(order, 4, true), 7);
    EXPECT_EQ(StepInOrder(order, 9, false), 4);  // not in the order: start at the ends
    EXPECT_EQ(StepInOrder(order, 9, true), 7);
    EXPECT_EQ(StepInOrder({}, 0, false), -1);
}

}  // namespace
}  // namespace cubi
