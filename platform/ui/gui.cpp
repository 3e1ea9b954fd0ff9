// Immediate-mode GUI recording.
#include "platform/ui/gui.h"

#include "platform/core/screen.h"
#include "platform/input/input.h"

namespace cubi {
namespace {
std::vector<GUICommand> g_commands;
GUISkin g_defaultSkin;
// The press has to outlive the pass it began in, as the release usually comes frames later;
// BeginPass therefore leaves it alone.
bool g_pressInside = false;
Rect g_pressRect{};

Vector2 PointerTopLeft() {
    Vector2 p = Input::mousePosition();
    // Input counts y from the bottom and GUI rectangles from the top: on a 720 pixel screen, 700
    // becomes 20.
    return {p.x, static_cast<float>(Screen::height) - p.y};
}
}  // namespace

GUISkin* GUI::skin = nullptr;
Color GUI::color{1, 1, 1, 1};

const GUISkin& GUI::CurrentSkin() {
    return skin ? *skin : g_defaultSkin;
}

void GUI::BeginPass() {
    g_commands.clear();
}
const std::vector<GUICommand>& GUI::Commands() {
    return g_commands;
}

void GUI::Label(Rect rect, const std::string& text) {
    Label(rect, text, CurrentSkin().label);
}

void GUI::Label(Rect rect, const std::string& text, const GUIStyle& style) {
    // The command holds its own copy of the style, so later changes to the skin do not alter what
    // was recorded.
    g_commands.push_back({GUICommand::Kind::Label, rect, text, "", style});
}

void GUI::Box(Rect rect, const std::string& text) {
    g_commands.push_back({GUICommand::Kind::Box, rect, text, "", CurrentSkin().box});
}

void GUI::DrawTexture(Rect rect, const std::string& picture) {
    g_commands.push_back({GUICommand::Kind::Texture, rect, "", picture, GUIStyle{}});
}

bool GUI::Button(Rect rect, const std::string& text) {
    g_commands.push_back({GUICommand::Kind::Box, rect, text, "", CurrentSkin().button});
    Vector2 p = PointerTopLeft();
    if (Input::GetMouseButtonDown(0) && rect.Contains(p)) {
        g_pressInside = true;
        g_pressRect = rect;
    }
    // A button is known only by its rectangle, so it must be drawn with the same one at press and
    // release. Releasing outside still ends the press but returns false.
    if (Input::GetMouseButtonUp(0) && g_pressInside && g_pressRect == rect) {
        g_pressInside = false;
        return rect.Contains(p);
    }
    return false;
}

}  // namespace cubi
