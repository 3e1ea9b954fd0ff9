// Keyboard focus over the buttons of a screen: the arrow keys (or Tab and Shift+Tab) move a visible
// frame between them, Enter or Space presses the one framed. The frame appears with the first of these
// keys and goes away when the pointer is pressed, so mouse and touch players never see it.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/math/vector.h"
#include "platform/ui/focus_frame.h"

namespace cubi {

class KeyFocus : public Behaviour {
  public:
    // Something focusable that is not a canvas button (a 3D preview, a slider): its screen rectangle,
    // what pressing it does, and what Left and Right do to it (-1 or +1) when it takes them. It counts
    // while its object is active.
    struct Target {
        ObjectRef object;
        std::function<Rect()> rect;
        std::function<void()> press;
        std::function<void(int)> adjust;
    };

    // The active, interactable buttons under this object are the targets (with the extras), gathered
    // afresh each frame, so buttons that appear or hide are followed.
    std::function<Object*()> root;
    std::vector<Target> extras;
    // While false the keys are left to the scene and the frame is hidden (a picture covering the menu).
    std::function<bool()> enabled;
    // False leaves Left and Right to the scene (paging); Up, Down and Tab still move the focus.
    bool leftRightMove = true;
    // Where the focus starts: the first of these that is a target now, else the first target in
    // reading order.
    std::vector<ObjectRef> initial;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

    // The object focused, null while the frame is hidden.
    Object* focused() const;
    bool frameShown() const { return frame_.shown(); }

  private:
    struct Entry {
        ObjectRef object;
        Rect rect;
        std::function<void()> press;
        std::function<void(int)> adjust;
    };
    std::vector<Entry> Gather() const;
    int IndexOf(const std::vector<Entry>& entries, const ObjectRef& object) const;
    int FirstIndex(const std::vector<Entry>& entries) const;  // initial, else the first in reading order

    FocusFrame frame_;
    ObjectRef focus_;
    bool active_ = false;  // the player has used the keys since the last pointer press
};

}  // namespace cubi
