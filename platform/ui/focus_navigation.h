// Moving a keyboard focus between things on screen: the nearest one in an arrow's direction, and a
// reading order (rows from the top, left to right in a row) for Tab. Pure geometry on screen points,
// shared by the button focus of the menus and the tile focus of the play scene.
#pragma once

#include <vector>

#include "platform/math/vector.h"

namespace cubi {

struct FocusPoint {
    Vector2 at;              // screen pixels, bottom-left origin
    bool preferred = false;  // looked at first; the others only when no preferred one lies that way
};

// Index of the point nearest to from in direction dir (screen pixels, y up), or -1 when none lies that
// way. Points within a cone of about 63 degrees either side count; straying sideways costs twice what
// going along costs, so a point straight ahead beats a nearer one off to the side. skip is left out
// (the point the focus is on), and so is any point closer than a pixel along dir.
int NearestInDirection(const std::vector<FocusPoint>& points, Vector2 from, Vector2 dir, int skip = -1);

// Indices of points in reading order: rows from the top of the screen down, each left to right. Points
// whose heights differ by less than rowTolerance pixels from a row's first point share that row.
std::vector<int> ReadingOrder(const std::vector<Vector2>& points, float rowTolerance);

// The index after (or before, backwards) current in order, wrapping round; the first (last) when
// current is not in order; -1 for an empty order.
int StepInOrder(const std::vector<int>& order, int current, bool backwards);

}  // namespace cubi
