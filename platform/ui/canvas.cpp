// Anchor layout of canvas rectangles.
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/core/screen.h"

namespace cubi {

float Canvas::ScaleFactor() const {
    if (!scaleWithScreen || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    // The ratios are blended as logarithms so that opposite changes cancel: twice the reference
    // width and half its height give 1 and -1, which at a match of 0.5 blend to 0 and a scale of
    // 1.
    float w = std::log2(static_cast<float>(Screen::width) / referenceResolution.x);
    float h = std::log2(static_cast<float>(Screen::height) / referenceResolution.y);
    return std::exp2(w + (h - w) * matchWidthOrHeight);
}

float Canvas::ScaleByShorterSide(float units, int width, int height) {
    const bool portrait = height > width;
    // For 720 units on a 1080 x 1920 screen the reference becomes 720 x 1280, matched by width,
    // and the result is 1.5. ScaleFactor agrees only while width and height equal the Screen's and
    // scaleWithScreen is on.
    const float longer = units * 16 / 9;
    referenceResolution = portrait ? Vector2{units, longer} : Vector2{longer, units};
    matchWidthOrHeight = portrait ? 0.0f : 1.0f;
    return static_cast<float>(portrait ? width : height) / units;
}

RectTransform* RectOf(const Object* object) {
    return object ? object->Get<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
    // The walk starts at the owner itself, so the nearest canvas wins, even one on the same
    // object.
    for (Object* o = owner(); o; o = o->parent())
        if (auto* c = o->Get<Canvas>()) return c;
    return nullptr;
}

float RectTransform::scale() const {
    Canvas* c = canvas();
    return c ? c->ScaleFactor() : 1.0f;
}

static Rect ParentRect(const RectTransform& rt) {
    Object* o = rt.owner();
    if (o && !o->Get<Canvas>()) {
        if (RectTransform* p = RectOf(o->parent())) return p->ScreenRect();
    }
    return {0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
}

Rect RectTransform::ScreenRect() const {
    Object* o = owner();
    // A canvas ignores its own anchors and offsets, which also ends the recursion through
    // ParentRect.
    if (o && o->Get<Canvas>())
        return {0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    Rect p = ParentRect(*this);
    float s = scale();
    float ax0 = p.x + p.width * anchorMin.x, ay0 = p.y + p.height * anchorMin.y;
    float ax1 = p.x + p.width * anchorMax.x, ay1 = p.y + p.height * anchorMax.y;
    // The size is the anchor span plus sizeDelta. Anchors 0 and 1 on an 800 pixel parent with a
    // sizeDelta of -20 at scale 2 give 760; coinciding anchors leave sizeDelta alone as the size.
    float w = (ax1 - ax0) + sizeDelta.x * s;
    float h = (ay1 - ay0) + sizeDelta.y * s;
    // The pivot sits at the anchor reference point (blended by the pivot) plus the anchored offset.
    float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x * s;
    float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y * s;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

Vector2 RectTransform::position() const {
    Rect r = ScreenRect();
    return {r.x + r.width * pivot.x, r.y + r.height * pivot.y};
}

void RectTransform::SetPosition(Vector2 screen) {
    Vector2 now = position();
    float s = scale();
    if (s <= 0) s = 1;
    // The gap is in pixels and anchoredPosition in canvas units, hence the division.
    anchoredPosition = anchoredPosition + (screen - now) / s;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // Insets of 10 left and 30 right on a 200 pixel parent at scale 1 give a sizeDelta of -40 and
    // an offset of -10: 160 wide, from 10 to 170.
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

void RectTransform::Place(Vector2 anchor, Vector2 size, Vector2 offset, Vector2 pivotAt) {
    anchorMin = anchorMax = anchor;
    pivot = pivotAt;
    sizeDelta = size;
    anchoredPosition = offset;
}

}  // namespace cubi
