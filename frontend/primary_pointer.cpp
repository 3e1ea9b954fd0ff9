// Reading the primary press from the mouse or the touches.
#include "frontend/primary_pointer.h"

#include "platform/input/input.h"

namespace cubi {

bool PrimaryPointerWentDown(Vector2& at) {
    if (Input::GetMouseButtonDown(0)) {
        at = Input::mousePosition();
        return true;
    }
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        if (t.phase == TouchPhase::Began) {
            at = t.position;
            return true;
        }
    }
    return false;
}

}  // namespace cubi
