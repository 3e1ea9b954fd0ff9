// The visible keyboard focus: a bright frame of four bars around a rectangle of the screen, on a canvas
// of its own drawn over every other one. It takes no presses.
#pragma once

#include <string>

#include "platform/core/handle.h"
#include "platform/math/vector.h"

namespace cubi {

class World;

class FocusFrame {
  public:
    // Builds the canvas and its bars in the scene being built, hidden.
    void Create(World& world, const std::string& name);
    // Frames the rectangle (screen pixels, bottom-left origin) with a small gap around it.
    void Show(Rect around, Color color);
    void Hide();
    bool shown() const;
    Object* root() const { return canvas_.get(); }

    static constexpr Color kColor{1.0f, 0.86f, 0.25f, 1.0f};
    static constexpr float kThickness = 4.0f;  // pixels at 720 lines; thicker on taller screens
    static constexpr float kGap = 1.0f;

  private:
    ObjectRef canvas_;
    ObjectRef bars_[8];  // four bright bars and four dark ones outside them, readable on any backdrop
};

}  // namespace cubi
