// Keeps a camera's viewport over a rectangle of the world as the scene's main camera sees it, so a
// miniature drawn by its own camera sits in its cell of the main view at any window size.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/math/vector.h"

namespace cubi {

class WorldRectViewport : public Behaviour {
  public:
    Vector2 centre;  // world x, y of the rectangle's centre in the main camera's view
    Vector2 half;    // half width and half height in world units

    void Start() override { Fit(); }
    void LateUpdate() override { Fit(); }

  private:
    void Fit();
};

}  // namespace cubi
