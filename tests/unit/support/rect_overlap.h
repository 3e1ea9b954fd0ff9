// Whether two screen rectangles share any area, for the layout tests (edges that only touch do not).
#pragma once

#include "platform/math/vector.h"

namespace cubi::test {

inline bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace cubi::test
