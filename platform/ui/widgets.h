// Canvas widgets: text labels (with hooks that may rewrite their glyph vertices), images and buttons.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/vector.h"

namespace cubi {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct UIVertex {
    Vector2 position;  // screen pixels
    Vector2 uv;
    Color color;
};

class Label : public Component {
  public:
    std::string text;
    int fontSize = 28;  // canvas units
    Color color{1, 1, 1, 1};
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool cjk = false;  // draw with the CJK font
    bool outline = true;
    float lineSpacing = 1.0f;
    // Called with the laid-out glyph quads (4 vertices per character, line breaks and blanks included)
    // each time the label's mesh is built; a hook may move vertices, e.g. to widen letter spacing.
    std::vector<std::function<void(std::vector<UIVertex>&)>> vertexModifiers;
    // Lays out and applies the modifiers: what the renderer draws.
    std::vector<UIVertex> BuildMesh() const;
};

class Image : public Component {
  public:
    std::string sprite;  // picture name; empty draws a plain colour
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    bool preserveAspect = false;
    float fillAmount = 1.0f;  // horizontal fill from the left, for bars
};

class Button : public Component {
  public:
    bool interactable = true;
    // Looks: picture names for the button body; empty falls back to the Image's sprite tinted.
    std::string normalSprite, pressedSprite, disabledSprite;
    Color normalColor{1, 1, 1, 1}, pressedColor{0.8f, 0.8f, 0.8f, 1},
        disabledColor{0.55f, 0.55f, 0.55f, 0.6f};
    // The click goes to a method of a behaviour on the target object, by message, or to onClick.
    ObjectRef target;
    std::string method;
    std::function<void()> onClick;
    // Every completed click of any interactable button, before its own handler (the click sound).
    static std::function<void()> onAnyClick;
    bool pressed() const { return pressed_; }

    void Bind(Object* targetObject, std::string methodName);
    void Click();  // what a completed press does

  private:
    friend class UIEvents;
    bool pressed_ = false;
};

// Text layout used for labels: set by the renderer from real font metrics; without one a fixed
// advance of 0.6 em per character is used (headless runs), which keeps vertex counts right.
using TextLayoutFn = std::function<void(const Label&, Rect rect, float scale, std::vector<UIVertex>& out)>;
void SetTextLayout(TextLayoutFn fn);
void LayoutText(const Label& label, Rect rect, float scale, std::vector<UIVertex>& out);

}  // namespace cubi
