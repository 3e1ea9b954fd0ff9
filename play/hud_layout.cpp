// Placement of the play scene's controls by screen shape, and the free room they leave.
#include "play/hud_layout.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace cubi::play {

namespace {

constexpr float kTopBarHeight = 80;
constexpr float kTopBarMaxWidth = 720;
constexpr float kButton = 112;
constexpr float kZoomButton = 100;
constexpr float kCornerButton = 84;
constexpr float kMargin = 16;
constexpr float kTopGap = 12;
// Room under a button for its caption.
constexpr float kCaptionRoom = 34;
// Phones taller than 2:1 have a notch at one end and a home bar at the other.
constexpr float kTallNotch = 0.035f;
constexpr float kTallHomeBar = 0.02f;
// What the play controller moves the panel by on screens wider than 2:1 (down, and the left column in),
// in canvas units: 45 of 1125 and 135 of 2436 pixels of the screen's height.
constexpr float kPhonePanelDrop = kHudShortSide * 45 / 1125;
constexpr float kPhoneNotchInset = kHudShortSide * 135 / 2436;
// Kept clear around the shape so it never touches a control.
constexpr float kFreeMargin = 0.015f;

Object* Child(Object* parent, const char* name) {
    if (!parent) return nullptr;
    for (const ObjectRef& c : parent->children())
        if (c && c->name() == name) return c.get();
    return nullptr;
}

void PlaceAt(Object* o, Vector2 anchor, Vector2 size, Vector2 offset, Vector2 pivot) {
    if (RectTransform* rt = RectOf(o)) rt->Place(anchor, size, offset, pivot);
}

// The four label pairs of the top bar share its width evenly, whatever that width is.
void ArrangeTopBar(Object* top, float width) {
    const char* values[4] = {"LevelText", "TilesText", "TimeText", "BestText"};
    const float cell = width / 4;
    for (int i = 0; i < 4; ++i) {
        const Vector2 anchor{(static_cast<float>(i) + 0.5f) / 4, 0.5f};
        PlaceAt(Child(top, (std::string(values[i]) + "Caption").c_str()), anchor, {cell - 8, 24}, {0, 20},
                {0.5f, 0.5f});
        PlaceAt(Child(top, values[i]), anchor, {cell - 8, 42}, {0, -10}, {0.5f, 0.5f});
    }
}

}  // namespace

void ArrangeHud(Object* canvasObject, int width, int height) {
    if (!canvasObject || width <= 0 || height <= 0) return;
    const bool portrait = height > width;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    if (Canvas* canvas = canvasObject->Get<Canvas>()) {
        canvas->ScaleByShorterSide(kHudShortSide, width, height);
    }
    const float unitsPerPixel = kHudShortSide / std::min(w, h);
    const float longUnits = std::max(w, h) * unitsPerPixel;

    Object* panel = Child(canvasObject, "MenuPanel");
    Object* top = Child(panel, "TopObject");
    Object* left = Child(panel, "LeftObject");
    Object* right = Child(panel, "RightObject");
    Object* exit = Child(panel, "ExitButton");
    Object* mute = Child(panel, "MuteButton");
    Object* hint = Child(left, "HintButton");
    Object* reshuffle = Child(left, "ReshuffleButton");
    Object* zoomIn = Child(right, "ZoomInButton");
    Object* zoomOut = Child(right, "ZoomOutButton");
    Object* pause = Child(panel, "PauseButton");
    Object* undo = Child(panel, "UndoButton");
    Object* redo = Child(panel, "RedoButton");

    PlaceAt(Child(canvasObject, "FinalPanel"), {0.5f, 0.5f}, {560, 470}, {0, 0}, {0.5f, 0.5f});

    if (!portrait) {
        // Landscape: the bar in the middle of the top edge, hint and shuffle down the left, zoom down the
        // right, exit in the top right corner. At 4:3 the bar still leaves room for the exit button.
        PlaceAt(top, {0.5f, 1}, {kTopBarMaxWidth, kTopBarHeight}, {0, -kTopGap}, {0.5f, 1});
        ArrangeTopBar(top, kTopBarMaxWidth);
        PlaceAt(left, {0, 0.5f}, {kButton + 30, 330}, {kMargin, 10}, {0, 0.5f});
        PlaceAt(hint, {0.5f, 1}, {kButton, kButton}, {0, -14}, {0.5f, 1});
        PlaceAt(reshuffle, {0.5f, 1}, {kButton, kButton}, {0, -178}, {0.5f, 1});
        PlaceAt(right, {1, 0.5f}, {kButton + 30, 300}, {-kMargin, 10}, {1, 0.5f});
        PlaceAt(zoomIn, {0.5f, 1}, {kZoomButton, kZoomButton}, {0, -14}, {0.5f, 1});
        PlaceAt(zoomOut, {0.5f, 1}, {kZoomButton, kZoomButton}, {0, -150}, {0.5f, 1});
        PlaceAt(exit, {1, 1}, {kCornerButton, kCornerButton}, {-kMargin, -kTopGap}, {1, 1});
        PlaceAt(mute, {1, 1}, {kCornerButton, kCornerButton}, {-kMargin, -kTopGap - kCornerButton - kMargin},
                {1, 1});
        // Pause in the top left corner, undo over redo in the bottom left one, below the column. Phone
        // shapes move the whole panel down and the left side in, away from the notch; these corners are
        // kept clear of that.
        const bool phone = w > 2 * h;
        const float inset = phone ? kPhoneNotchInset : 0;
        const float lift = phone ? kPhonePanelDrop : 0;
        PlaceAt(pause, {0, 1}, {kCornerButton, kCornerButton}, {kMargin + inset, -kTopGap}, {0, 1});
        PlaceAt(redo, {0, 0}, {kCornerButton, kCornerButton}, {kMargin + inset, kMargin + lift}, {0, 0});
        PlaceAt(undo, {0, 0}, {kCornerButton, kCornerButton},
                {kMargin + inset, kMargin + lift + kCornerButton + kTopGap}, {0, 0});
        return;
    }

    // Portrait: the bar across the top beside the exit button, and the four buttons in a row along the
    // bottom, two in each corner, where thumbs reach them.
    const bool tall = h > 2 * w;
    const float notch = tall ? kTallNotch * longUnits : 0;
    const float homeBar = tall ? kTallHomeBar * longUnits : 0;
    const float barWidth = kHudShortSide - 4 * kMargin - 2 * kCornerButton;
    PlaceAt(top, {0, 1}, {barWidth, kTopBarHeight}, {kMargin, -kTopGap - notch}, {0, 1});
    ArrangeTopBar(top, barWidth);
    PlaceAt(exit, {1, 1}, {kCornerButton, kCornerButton}, {-kMargin, -kTopGap - notch}, {1, 1});
    PlaceAt(mute, {1, 1}, {kCornerButton, kCornerButton}, {-2 * kMargin - kCornerButton, -kTopGap - notch},
            {1, 1});

    const float rowHeight = kButton + kCaptionRoom;
    const float pairWidth = 2 * kButton + kMargin;
    PlaceAt(left, {0, 0}, {pairWidth, rowHeight}, {kMargin, kMargin + homeBar}, {0, 0});
    PlaceAt(hint, {0, 1}, {kButton, kButton}, {0, 0}, {0, 1});
    PlaceAt(reshuffle, {1, 1}, {kButton, kButton}, {0, 0}, {1, 1});
    PlaceAt(right, {1, 0}, {pairWidth, rowHeight}, {-kMargin, kMargin + homeBar}, {1, 0});
    PlaceAt(zoomIn, {0, 1}, {kZoomButton, kZoomButton}, {0, -6}, {0, 1});
    PlaceAt(zoomOut, {1, 1}, {kZoomButton, kZoomButton}, {0, -6}, {1, 1});
    // A second, smaller row above: undo and redo over the left pair, pause over the right one.
    const float upper = kMargin + homeBar + rowHeight + kTopGap;
    PlaceAt(undo, {0, 0}, {kCornerButton, kCornerButton}, {kMargin, upper}, {0, 0});
    PlaceAt(redo, {0, 0}, {kCornerButton, kCornerButton}, {2 * kMargin + kCornerButton, upper}, {0, 0});
    PlaceAt(pause, {1, 0}, {kCornerButton, kCornerButton}, {-kMargin, upper}, {1, 0});
}

namespace {

void CollectVisible(const Object* o, std::vector<Rect>& out) {
    if (!o || !o->activeSelf()) return;
    if (o->Get<Image>() || o->Get<Label>())
        if (const RectTransform* rt = RectOf(o)) out.push_back(rt->ScreenRect());
    for (const ObjectRef& c : o->children()) CollectVisible(c.get(), out);
}

bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

float Score(const Rect& r) {
    return std::min(r.width, r.height);
}

}  // namespace

Rect FreeArea(Object* panelObject, int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float margin = kFreeMargin * std::min(w, h);
    Rect free{margin, margin, w - 2 * margin, h - 2 * margin};
    std::vector<Rect> controls;
    if (panelObject)
        for (const ObjectRef& c : panelObject->children()) CollectVisible(c.get(), controls);
    // Cut each control away from the side that costs the framed shape the least: the shape is a
    // circle on screen, so what matters is the shorter side of what is left.
    for (const Rect& c : controls) {
        if (!Overlaps(free, c)) continue;
        const float x1 = free.x + free.width, y1 = free.y + free.height;
        const Rect cuts[4] = {
            {c.x + c.width + margin, free.y, x1 - (c.x + c.width + margin),
             free.height},                                         // control on the left
            {free.x, free.y, c.x - margin - free.x, free.height},  // on the right
            {free.x, c.y + c.height + margin, free.width, y1 - (c.y + c.height + margin)},  // below
            {free.x, free.y, free.width, c.y - margin - free.y},                            // above
        };
        const Rect* best = &cuts[0];
        for (const Rect& k : cuts)
            if (Score(k) > Score(*best) ||
                (Score(k) == Score(*best) && k.width * k.height > best->width * best->height))
                best = &k;
        free = *best;
        free.width = std::max(free.width, 0.0f);
        free.height = std::max(free.height, 0.0f);
    }
    return free;
}

}  // namespace cubi::play
