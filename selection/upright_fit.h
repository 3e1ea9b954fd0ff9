// Keeps a selection screen as large across an upright phone as it is high on a wide screen: every
// orthographic camera of the scene then shows across the screen's width what it shows from top to
// bottom sideways, and every canvas scales by the shorter side. The screens lay out their cells,
// markers and buttons around the middle within that height, so upright they fit across and gain room
// above and below; sideways nothing changes.
#pragma once

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace cubi {

// The orthographic size for a screen of this shape. Sideways it is landscapeSize. Upright, the height
// that size shows sideways goes across the screen; a screen whose content needs less width than that
// (contentWidth, in world units; 0 for all of it) shows just the content's width across, but never
// less height than sideways.
float UprightOrthoSize(float landscapeSize, int width, int height, float contentWidth = 0);

class UprightFit : public Behaviour {
  public:
    float contentWidth = 0;  // world units the screen's content needs across an upright screen; 0: all

    // Added first to a scene, so its Start sizes the views before the screen's own Start reads them.
    void Start() override;
    void Update() override;

  private:
    void Apply();

    struct View {
        ObjectRef object;
        float landscapeSize;
    };
    std::vector<View> views_;
    std::vector<ObjectRef> canvases_;
    int width_ = 0, height_ = 0;
};

}  // namespace cubi
