// Planes read off the rows of the view-projection matrix: a point is in view when -w <= x, y, z <= w
// in clip space, and each of those six inequalities is a plane in world space.
#include "platform/math/frustum.h"

#include <array>
#include <cmath>

namespace cubi {

Frustum::Frustum(const Matrix4x4& m) {
    auto row = [&](int r) { return std::array<float, 4>{m.At(r, 0), m.At(r, 1), m.At(r, 2), m.At(r, 3)}; };
    const std::array<float, 4> w = row(3);
    for (int axis = 0; axis < 3; ++axis) {
        const std::array<float, 4> a = row(axis);
        for (const float sign : {1.0f, -1.0f}) {
            const Vector3 n{w[0] + sign * a[0], w[1] + sign * a[1], w[2] + sign * a[2]};
            const float length = n.Magnitude();
            if (!(length > 1e-12f) || !std::isfinite(length)) continue;  // no plane to test against
            planes_[count_++] = {n / length, (w[3] + sign * a[3]) / length};
        }
    }
}

bool Frustum::MayShow(Vector3 centre, float radius) const {
    for (int i = 0; i < count_; ++i)
        if (Vector3::Dot(planes_[i].normal, centre) + planes_[i].offset < -radius) return false;
    return true;
}

}  // namespace cubi
