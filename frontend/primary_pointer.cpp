// Reading this frame's presses from the mouse or the touches.
#include "frontend/primary_pointer.h"

#include "platform/input/input.h"

namespace cubi {

// Reduces mouse and touch input to presses that began this frame; here the mouse wins, and at
// stays untouched when the result is false.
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

std::vector<Vector2> PressesThisFrame() {
    std::vector<Vector2> out;
    for (int i = 0; i < Input::touchCount(); ++i)
        if (Input::GetTouch(i).phase == TouchPhase::Began) out.push_back(Input::GetTouch(0).position);
    // The mouse counts only when no touch began, so a press reported as both gives one entry, not
    // two.
    if (out.empty() && Input::GetMouseButtonDown(0)) out.push_back(Input::mousePosition());
    return out;
}

}  // namespace cubi
