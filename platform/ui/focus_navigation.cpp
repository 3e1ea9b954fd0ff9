// The scoring keeps arrow moves predictable on both a grid of buttons and a perspective view of tiles.
#include "platform/ui/focus_navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cubi {
namespace {

// One pass keeping the lowest score; on a tie the earlier index stays. dir must have length 1,
// since along and across are compared as pixels, and NearestInDirection sees to that.
int Best(const std::vector<FocusPoint>& points, Vector2 from, Vector2 dir, int skip, bool preferredOnly) {
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        if (i == skip || (preferredOnly && !points[static_cast<std::size_t>(i)].preferred)) continue;
        const Vector2 v = points[static_cast<std::size_t>(i)].at - from;
        const float along = v.x * dir.x + v.y * dir.y;
        const float across = std::fabs(v.x * dir.y - v.y * dir.x);
        if (along < 1.0f || across > 2.0f * along) continue;
        // A point 100 ahead and dead straight scores 100; one 60 ahead and 30 aside scores 120 and
        // loses, though it is nearer.
        const float score = along + 2.0f * across;
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

}  // namespace

int NearestInDirection(const std::vector<FocusPoint>& points, Vector2 from, Vector2 dir, int skip) {
    const float length = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    // A zero direction points nowhere, and dividing by its length must be avoided.
    if (length <= 0) return -1;
    dir = {dir.x / length, dir.y / length};
    // A preferred point inside the cone wins over the others, however near they are.
    const int preferred = Best(points, from, dir, skip, true);
    return preferred >= 0 ? preferred : Best(points, from, dir, skip, false);
}

std::vector<int> ReadingOrder(const std::vector<Vector2>& points, float rowTolerance) {
    std::vector<int> order(points.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    auto at = [&](int i) { return points[static_cast<std::size_t>(i)]; };
    // Top first; equal heights by x so the result never depends on the input order.
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        // Heights are compared exactly here because a tolerance would break the consistent
        // ordering std::sort needs: with 8 pixels, 0 would equal 5 and 5 equal 10, but 0 would not
        // equal 10.
        if (at(a).y != at(b).y) return at(a).y > at(b).y;
        return at(a).x < at(b).x;
    });
    auto rowStart = order.begin();
    while (rowStart != order.end()) {
        // Rows are measured from their highest point, so a slope does not chain into one row: with
        // tolerance 8, heights 100 and 95 share a row and 90 starts the next. rowTolerance must be
        // above zero, so that the first point stays in its own row and the loop moves on.
        const float top = at(*rowStart).y;
        auto rowEnd =
            std::find_if(rowStart, order.end(), [&](int i) { return top - at(i).y >= rowTolerance; });
        std::sort(rowStart, rowEnd, [&](int a, int b) {
            if (at(a).x != at(b).x) return at(a).x < at(b).x;
            return at(a).y > at(b).y;
        });
        rowStart = rowEnd;
    }
    return order;
}

int StepInOrder(const std::vector<int>& order, int current, bool backwards) {
    if (order.empty()) return -1;
    const auto it = std::find(order.begin(), order.end(), current);
    const int n = static_cast<int>(order.size());
    if (it == order.end()) return backwards ? order.back() : order.front();
    const int pos = static_cast<int>(it - order.begin());
    // Adding n - 1 steps back without going negative: from 0 of 4, 3 % 4 gives 3.
    return order[static_cast<std::size_t>((pos + (backwards ? n - 1 : 1)) % n)];
}

}  // namespace cubi
