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

// The orthographic size that shows, across a screen of this shape, the height a size of
// landscapeSize shows on a screen lying sideways.
float UprightOrthoSize(float landscapeSize, int width, int height);

class UprightFit : public Behaviour {
  public:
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
