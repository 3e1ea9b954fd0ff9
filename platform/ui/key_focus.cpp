/*
 * Turns key presses into a focus that moves between controls, and keeps a frame drawn around the
 * focused one. Update reads the keys and changes focus_ or runs the control's action; LateUpdate
 * then finds the focused control again and places the frame. Both build a fresh list of entries
 * through Gather, so an index is good only for the list it came from, and what lasts between
 * frames is the object handle in focus_. active_ decides whether the focus is in use: a key sets
 * it, while a pointer press or a false enabled() clears it.
 */
#include "platform/ui/key_focus.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/focus_navigation.h"
#include "platform/ui/widgets.h"

namespace cubi {
namespace {

Vector2 Centre(const Rect& r) {
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

bool PointerWentDown() {
    if (Input::GetMouseButtonDown(0)) return true;
    for (int i = 0; i < Input::touchCount(); ++i)
        if (Input::GetTouch(i).phase == TouchPhase::Began) return true;
    return false;
}

void CollectButtons(Object& o, std::vector<Object*>& out) {
    // An inactive object cuts off its whole subtree. A button that is not interactable is skipped,
    // but its children are still searched.
    if (!o.activeInHierarchy()) return;
    if (Button* b = o.Get<Button>(); b && b->interactable) out.push_back(&o);
    for (const ObjectRef& c : o.children())
        if (Object* child = c.get()) CollectButtons(*child, out);
}

// A button's caption belongs to it: the frame takes in the text of its labels, so it rings both
// instead of cutting through the caption.
Rect WithCaptions(const Object& button, Rect r) {
    float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    // Only direct children are looked at; a label deeper down does not widen the frame.
    for (const ObjectRef& c : button.children()) {
        Object* child = c.get();
        Label* label = child && child->activeInHierarchy() ? child->Get<Label>() : nullptr;
        if (!label || label->text.empty()) continue;
        for (const UIVertex& v : label->BuildMesh()) {
            x0 = std::min(x0, v.position.x);
            y0 = std::min(y0, v.position.y);
            x1 = std::max(x1, v.position.x);
            y1 = std::max(y1, v.position.y);
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

void KeyFocus::Awake() {
    frame_.Create(World::Current(), gameObject().name() + "Frame");
}

std::vector<KeyFocus::Entry> KeyFocus::Gather() const {
    std::vector<Entry> out;
    // Extras go in first, and IndexOf returns the first match, so an extra wins over a button
    // entry for the same object.
    for (const Target& t : extras) {
        Object* o = t.object.get();
        // A target without a rect function is left out, as it could not be framed; press and
        // adjust may be empty, and Update checks them before calling.
        if (o && o->activeInHierarchy() && t.rect) out.push_back({t.object, t.rect(), t.press, t.adjust});
    }
    std::vector<Object*> buttons;
    if (Object* r = root ? root() : nullptr) CollectButtons(*r, buttons);
    for (Object* b : buttons) {
        RectTransform* rt = RectOf(b);
        if (!rt) continue;
        ObjectRef ref = b->ref();
        // The action holds a handle and looks the button up when it runs, so it does nothing if
        // the object no longer resolves. Click tests interactable once more.
        out.push_back({ref,
                       WithCaptions(*b, rt->ScreenRect()),
                       [ref] {
                           if (Object* o = ref.get())
                               if (Button* button = o->Get<Button>()) button->Click();
                       },
                       {}});
    }
    return out;
}

int KeyFocus::IndexOf(const std::vector<Entry>& entries, const ObjectRef& object) const {
    Object* o = object.get();
    if (!o) return -1;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].object.get() == o) return static_cast<int>(i);
    return -1;
}

int KeyFocus::FirstIndex(const std::vector<Entry>& entries) const {
    if (entries.empty()) return -1;
    // The order of initial is its priority; entries that are not targets now are passed over.
    for (const ObjectRef& first : initial)
        if (const int i = IndexOf(entries, first); i >= 0) return i;
    std::vector<Vector2> centres;
    for (const Entry& e : entries) centres.push_back(Centre(e.rect));
    return ReadingOrder(centres, 8.0f).front();
}

void KeyFocus::Update() {
    if (enabled && !enabled()) {
        // Dropping active_ here means the frame does not come back by itself when enabled() turns
        // true again; it takes another key.
        active_ = false;
        return;
    }
    // Checked before the keys, so a pointer press wins over a key in the same frame.
    if (PointerWentDown()) {
        active_ = false;
        return;
    }
    const bool shift = Input::GetKey(Key::Shift);
    Vector2 dir{0, 0};
    int side = 0;  // Left or Right, which a slider takes for itself
    // When opposite keys go down in one frame the later test wins: Down over Up, Right over Left.
    if (Input::GetKeyDown(Key::Up)) dir = {0, 1};
    if (Input::GetKeyDown(Key::Down)) dir = {0, -1};
    if (Input::GetKeyDown(Key::Left)) side = -1;
    if (Input::GetKeyDown(Key::Right)) side = 1;
    const bool tab = Input::GetKeyDown(Key::Tab);
    const bool press = Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::Space);
    // Leaves before Gather, so frames without a key do not build the list here.
    if (dir.x == 0 && dir.y == 0 && side == 0 && !tab && !press) return;

    std::vector<Entry> entries = Gather();
    if (entries.empty()) return;
    int current = IndexOf(entries, focus_);
    if (!active_ || current < 0) {
        if (side != 0 && !leftRightMove) return;  // paging keys of the scene do not wake the frame
        // The first key only shows where the focus is; it does not move or press yet.
        focus_ = entries[static_cast<std::size_t>(FirstIndex(entries))].object;
        active_ = true;
        return;
    }
    // Refers into the local list, whose copies of the callbacks stay alive even if a press changes
    // extras.
    const Entry& here = entries[static_cast<std::size_t>(current)];
    if (press) {
        if (here.press) here.press();
        return;
    }
    // A control with adjust takes Left and Right even when leftRightMove is true, so only Up, Down
    // and Tab leave it.
    if (side != 0 && here.adjust) {
        here.adjust(side);
        return;
    }
    // If leftRightMove is false, a lone Left or Right leaves dir at zero and next at -1, so the
    // focus stays.
    if (side != 0 && leftRightMove) dir = {static_cast<float>(side), 0};
    int next = -1;
    if (tab) {
        std::vector<Vector2> centres;
        for (const Entry& e : entries) centres.push_back(Centre(e.rect));
        next = StepInOrder(ReadingOrder(centres, 8.0f), current, shift);
    } else if (dir.x != 0 || dir.y != 0) {
        std::vector<FocusPoint> points;
        // All points are marked preferred, so the search treats buttons and extras alike.
        for (const Entry& e : entries) points.push_back({Centre(e.rect), true});
        next = NearestInDirection(points, Centre(here.rect), dir, current);
    }
    if (next >= 0) focus_ = entries[static_cast<std::size_t>(next)].object;
}

void KeyFocus::LateUpdate() {
    if (!active_ || (enabled && !enabled())) {
        frame_.Hide();
        return;
    }
    // Gathered again because a press or other code may have moved, hidden or opened controls since
    // Update.
    const std::vector<Entry> entries = Gather();
    int i = IndexOf(entries, focus_);
    // The framed control went away (a panel opened or closed over it): the focus moves on at once.
    if (i < 0) i = FirstIndex(entries);
    if (i < 0) {
        frame_.Hide();
        return;
    }
    focus_ = entries[static_cast<std::size_t>(i)].object;
    frame_.Show(entries[static_cast<std::size_t>(i)].rect, FocusFrame::kColor);
}

// focus_ keeps its object after active_ is cleared, so the flag has to be tested first. The next
// waking key starts from FirstIndex, not from that old object.
Object* KeyFocus::focused() const {
    return active_ ? focus_.get() : nullptr;
}

}  // namespace cubi
