// Projecting the rectangle through the main camera into viewport fractions.
#include "selection/world_rect_viewport.h"

#include <algorithm>

#include "platform/core/camera.h"
#include "platform/core/object.h"

namespace cubi {

// Two opposite corners of the rectangle, on the plane z = 0, are projected through the main
// camera, and the box between them becomes this camera's viewport, again in each LateUpdate.
void WorldRectViewport::Fit() {
    Camera* own = gameObject().camera.get();
    Camera* main = MainCamera();
    if (!own || !main || main == own) return;
    const Vector3 lo = main->WorldToViewportPoint({centre.x - half.x, centre.y - half.y, 0});
    const Vector3 hi = main->WorldToViewportPoint({centre.x + half.x, centre.y + half.y, 0});
    // Sorting keeps the width from going negative, and clamping cuts what lies off screen: 0.8 to
    // 1.2 becomes 0.8 with width 0.2.
    const float x0 = std::clamp(std::min(lo.x, hi.x), 0.0f, 1.0f),
                x1 = std::clamp(std::max(lo.x, hi.x), 0.0f, 1.0f);
    const float y0 = std::clamp(std::min(lo.y, hi.y), 0.0f, 1.0f),
                y1 = std::clamp(std::max(lo.y, hi.y), 0.0f, 1.0f);
    own->rect = {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace cubi
