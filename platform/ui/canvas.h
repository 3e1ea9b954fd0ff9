// Retained UI: canvases scaled from a reference resolution and rectangles laid out by anchors, in
// screen pixels with the origin at the bottom-left, as the rest of the engine counts pixels.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/math/vector.h"

namespace cubi {

class Object;

// Marks the root of a UI tree. Its rectangle is the whole screen.
class Canvas : public Component {
  public:
    Vector2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;  // 0 scales with width, 1 with height, between blends in log space
    int sortingOrder = 0;
    bool scaleWithScreen = true;  // false: one canvas unit is one pixel
    float ScaleFactor() const;
    // Scales with the screen's shorter side, `units` canvas units long whichever way the screen is
    // turned (the longer side then spans 16:9 of it in the reference), so things keep their size.
    // Returns the pixels one canvas unit then covers.
    float ScaleByShorterSide(float units, int width, int height);
};

class RectTransform : public Component {
  public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};  // canvas units
    Vector2 sizeDelta{100, 100};     // canvas units

    // Rectangle on screen in pixels, from the parents' rectangles and the canvas scale.
    Rect ScreenRect() const;
    // Pivot point on screen in pixels; setting it moves anchoredPosition so the pivot lands there.
    Vector2 position() const;
    void SetPosition(Vector2 screen);
    Canvas* canvas() const;
    float scale() const;  // canvas scale factor, 1 without a canvas

    // Anchors both corners to the parent's corners with the given insets (canvas units).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Fixed-size rectangle anchored at a point of the parent (fractions), offset in canvas units.
    void Place(Vector2 anchor, Vector2 size, Vector2 offset = {0, 0}, Vector2 pivotAt = {0.5f, 0.5f});
};

// Finds the rectangle transform of an object, or null.
RectTransform* RectOf(const Object* object);

}  // namespace cubi
