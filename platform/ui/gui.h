// The immediate-mode GUI pass: behaviours call these from OnGUI; the calls are recorded as draw
// commands for the renderer. Rectangles are in screen pixels from the top-left, as such GUIs count.
#pragma once

#include <string>
#include <vector>

#include "platform/math/vector.h"
#include "platform/ui/widgets.h"

namespace cubi {

struct GUIStyle {
    int fontSize = 24;
    Color textColor{1, 1, 1, 1};
    TextAnchor alignment = TextAnchor::UpperLeft;
    std::string background;  // picture name, empty for none
    Color backgroundColor{0, 0, 0, 0};
};

struct GUISkin {
    GUIStyle label;
    GUIStyle button{28, {1, 1, 1, 1}, TextAnchor::MiddleCenter, "", {0.15f, 0.2f, 0.3f, 0.85f}};
    GUIStyle box{24, {1, 1, 1, 1}, TextAnchor::UpperCenter, "", {0, 0, 0, 0.5f}};
};

struct GUICommand {
    enum class Kind { Label, Box, Texture } kind;
    Rect rect;  // top-left origin
    std::string text;
    std::string picture;
    GUIStyle style;
};

class GUI {
  public:
    static GUISkin* skin;  // the current skin; null uses the default
    static Color color;
    static void Label(Rect rect, const std::string& text);
    static void Label(Rect rect, const std::string& text, const GUIStyle& style);
    static void Box(Rect rect, const std::string& text);
    static void DrawTexture(Rect rect, const std::string& picture);
    // True in the frame the pointer is released over the rectangle after pressing it there.
    static bool Button(Rect rect, const std::string& text);

    // Engine side
    static void BeginPass();
    static const std::vector<GUICommand>& Commands();
    static const GUISkin& CurrentSkin();
};

}  // namespace cubi
