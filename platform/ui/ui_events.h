// Pointer events for canvases: a press and release on the same interactable button clicks it once.
// Runs before the behaviours' Update each frame.
#pragma once

namespace cubi {

class Object;
class World;

class UIEvents {
  public:
    static void Install(World& world);
    static void ProcessFrame();
    // True while the pointer is over a raycast-target image or button of an active canvas.
    static bool PointerOverUI();
    // The topmost button or image under a screen point, or null.
    static Object* HitTest(float x, float y);
};

}  // namespace cubi
