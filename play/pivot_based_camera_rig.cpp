// Finding the camera and pivot of a rig.
#include "play/pivot_based_camera_rig.h"

#include "platform/core/object.h"

namespace cubi {

Object* FindCameraBelow(Object& root) {
    if (root.camera) return &root;
    for (const auto& c : root.children())
        if (Object* child = c.get())
            if (Object* found = FindCameraBelow(*child)) return found;
    return nullptr;
}

void PivotBasedCameraRig::Awake() {
    Object* cam = FindCameraBelow(gameObject());
    m_Cam = cam;
    m_Pivot = cam ? cam->parent() : nullptr;
}

}  // namespace cubi
