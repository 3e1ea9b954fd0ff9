// Button presses: the topmost interactable button under the pointer at press time is pressed, and it
// clicks when the pointer is released still over it.
#include "platform/ui/ui_events.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace cubi {
namespace {
ObjectRef g_pressed;

// Draw order: canvases by sorting order, then depth-first hierarchy order. The last hit is on top.
void Collect(Object& o, float x, float y, Object*& top) {
    if (!o.activeInHierarchy()) return;
    if (RectTransform* rt = o.Get<RectTransform>()) {
        bool target = o.Get<Button>() != nullptr;
        if (Image* img = o.Get<Image>(); img && img->raycastTarget) target = true;
        if (target && rt->ScreenRect().Contains({x, y})) top = &o;
    }
    for (const auto& c : o.children())
        if (Object* k = c.get()) Collect(*k, x, y, top);
}
}  // namespace

Object* UIEvents::HitTest(float x, float y) {
    std::vector<Object*> canvases;
    World::Current().ForEach([&](Object& o) {
        if (o.activeInHierarchy() && o.Get<Canvas>() && (!o.parent() || !o.parent()->Get<RectTransform>()))
            canvases.push_back(&o);
    });
    std::stable_sort(canvases.begin(), canvases.end(), [](Object* a, Object* b) {
        return a->Get<Canvas>()->sortingOrder < b->Get<Canvas>()->sortingOrder;
    });
    Object* top = nullptr;
    for (Object* c : canvases) Collect(*c, x, y, top);
    return top;
}

bool UIEvents::PointerOverUI() {
    Vector2 p = Input::mousePosition();
    return HitTest(p.x, p.y) != nullptr;
}

void UIEvents::ProcessFrame() {
    Vector2 p = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) {
        g_pressed.Reset();
        Object* hit = HitTest(p.x, p.y);
        // A label or image child of a button presses the button.
        for (Object* o = hit; o; o = o->parent()) {
            if (Button* b = o->Get<Button>()) {
                if (b->interactable) {
                    b->pressed_ = true;
                    g_pressed = o;
                }
                break;
            }
            if (!o->Get<RectTransform>()) break;
        }
    }
    if (Input::GetMouseButtonUp(0)) {
        Object* o = g_pressed.get();
        g_pressed.Reset();
        if (!o) return;
        Button* b = o->Get<Button>();
        if (!b) return;
        b->pressed_ = false;
        RectTransform* rt = RectOf(o);
        if (o->activeInHierarchy() && rt && rt->ScreenRect().Contains(p)) b->Click();
    }
}

void UIEvents::Install(World& world) {
    world.AddFrameHook(World::Phase::BeforeUpdate, [] { ProcessFrame(); });
}

}  // namespace cubi
