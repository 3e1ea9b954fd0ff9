// Labels' mesh building, button clicks and the fallback text layout.
#include "platform/ui/widgets.h"

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"

namespace cubi {
namespace {
// A static inside the function is built on first use, so SetTextLayout works even during another
// file's static initialisation. It stays empty until then, and LayoutText falls back to
// FixedLayout.
TextLayoutFn& Layout() {
    static TextLayoutFn fn;
    return fn;
}

// One quad per character (blanks and line breaks included, zero-size) at a fixed advance.
void FixedLayout(const Label& label, Rect rect, float scale, std::vector<UIVertex>& out) {
    float size = label.fontSize * scale;
    float advance = size * 0.6f;
    std::vector<std::size_t> lineStarts{0};
    // Each entry is the index just after a line break: "a\nb" gives 0 and 2.
    for (std::size_t i = 0; i < label.text.size(); ++i)
        if (label.text[i] == '\n') lineStarts.push_back(i + 1);
    float lineH = size * label.lineSpacing;
    float totalH = lineH * static_cast<float>(lineStarts.size());
    int a = static_cast<int>(label.alignment);
    // Relies on the alignment values running left, centre, right within upper, middle, lower: 5
    // gives col 2 and row 1, right-aligned in the middle.
    int col = a % 3, row = a / 3;  // row 0 upper, 1 middle, 2 lower
    // y points up, so this is the upper edge of the first line. In the middle row, a rectangle
    // from 0 to 100 with 40 of text starts at 70 and ends at 30.
    float top = row == 0   ? rect.y + rect.height
                : row == 1 ? rect.y + (rect.height + totalH) * 0.5f
                           : rect.y + totalH;
    for (std::size_t li = 0; li < lineStarts.size(); ++li) {
        std::size_t b = lineStarts[li];
        // The line break is left out of the width, so it does not shift centred or right-aligned
        // lines.
        std::size_t e = li + 1 < lineStarts.size() ? lineStarts[li + 1] - 1 : label.text.size();
        float w = advance * static_cast<float>(e - b);
        float x = col == 0 ? rect.x : col == 1 ? rect.x + (rect.width - w) * 0.5f : rect.x + rect.width - w;
        float y1 = top - lineH * static_cast<float>(li), y0 = y1 - size;
        // Running to e inclusive gives the line break its own quad, keeping four vertices per
        // char, so char i starts at vertex 4 * i. The size check stops the last line, which has no
        // break.
        for (std::size_t i = b; i <= e && i < label.text.size(); ++i) {
            bool blank = label.text[i] == ' ' || label.text[i] == '\n';
            float x1 = blank ? x : x + advance;
            out.push_back({{x, y0}, {0, 0}, label.color});
            out.push_back({{x, y1}, {0, 1}, label.color});
            out.push_back({{x1, y1}, {1, 1}, label.color});
            out.push_back({{x1, y0}, {1, 0}, label.color});
            x += advance;
        }
    }
}
}  // namespace

void SetTextLayout(TextLayoutFn fn) {
    Layout() = std::move(fn);
}

void LayoutText(const Label& label, Rect rect, float scale, std::vector<UIVertex>& out) {
    if (Layout())
        Layout()(label, rect, scale, out);
    else
        FixedLayout(label, rect, scale, out);
}

std::vector<UIVertex> Label::BuildMesh() const {
    std::vector<UIVertex> v;
    RectTransform* rt = RectOf(owner());
    // Without a rectangle transform the text is laid out from the origin at scale 1.
    Rect r = rt ? rt->ScreenRect() : Rect{0, 0, 0, 0};
    LayoutText(*this, r, rt ? rt->scale() : 1.0f, v);
    // Modifiers run in list order, each on the result of the one before.
    for (const auto& m : vertexModifiers) m(v);
    return v;
}

void Button::Bind(Object* targetObject, std::string methodName) {
    target = targetObject;
    method = std::move(methodName);
}

std::function<void()> Button::onAnyClick;

void Button::Click() {
    // Both pointer and keyboard clicks end up here, so a button disabled since the press stays
    // silent.
    if (!interactable) return;
    if (onAnyClick) onAnyClick();
    if (onClick) onClick();
    // The target is resolved after both callbacks have run, so the message follows whatever they
    // changed.
    if (Object* t = target.get(); t && !method.empty()) SendMessage(t, method);
}

}  // namespace cubi
