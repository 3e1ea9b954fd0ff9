// The volume a camera sees, as the six planes of its view-projection matrix, for telling which
// objects can show in a view before anything is sent to be drawn.
#pragma once

#include "platform/math/matrix.h"
#include "platform/math/vector.h"

namespace cubi {

class Frustum {
  public:
    explicit Frustum(const Matrix4x4& viewProj);
    // False only when the whole sphere lies outside the volume; a degenerate matrix keeps everything.
    bool MayShow(Vector3 centre, float radius) const;

  private:
    struct Plane {
        Vector3 normal;
        float offset = 0;  // a point p is inside when Dot(normal, p) + offset >= 0
    };
    Plane planes_[6];
    int count_ = 0;
};

}  // namespace cubi
