// Canvas builders for the selection scenes.
#include "content/scene_ui.h"

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace cubi::scene_ui {

Object* AddCanvas(World& w, const std::string& name, Object* parent, int sortingOrder) {
    Object* o = w.Create(name, parent);
    o->Add<RectTransform>();
    Canvas* c = o->Add<Canvas>();
    c->referenceResolution = {1280, 720};
    // A match of 1 scales by height alone. A screen 1080 pixels high gets a scale of 1.5, so 1920
    // pixels of width are 1280 units and 2520 are 1680. Content must not count on a width of 1280.
    c->matchWidthOrHeight = 1.0f;
    c->sortingOrder = sortingOrder;
    return o;
}

Object* AddRect(World& w, const std::string& name, Object* parent, Vector2 anchor, Vector2 size,
                Vector2 offset, Vector2 pivot) {
    Object* o = w.Create(name, parent);
    o->Add<RectTransform>()->Place(anchor, size, offset, pivot);
    return o;
}

Object* AddImage(World& w, const std::string& name, Object* parent, const std::string& sprite, Vector2 anchor,
                 Vector2 size, Vector2 offset, Vector2 pivot) {
    Object* o = AddRect(w, name, parent, anchor, size, offset, pivot);
    Image* img = o->Add<Image>();
    img->sprite = sprite;
    // The picture keeps its proportions inside the rectangle by default. Callers that want a panel
    // to fill its whole rectangle turn this off afterwards.
    img->preserveAspect = true;
    return o;
}

Label* AddLabel(World& w, const std::string& name, Object* parent, Vector2 anchor, Vector2 size,
                Vector2 offset, int fontSize, Color color, const std::string& text) {
    // No pivot is passed, so the default centre applies and offset places the middle of the label,
    // not its edge.
    Object* o = AddRect(w, name, parent, anchor, size, offset);
    Label* l = o->Add<Label>();
    l->fontSize = fontSize;
    l->color = color;
    l->bold = true;
    l->text = text;
    return l;
}

Object* AddButton(World& w, const std::string& name, Object* parent, const std::string& picture,
                  Vector2 anchor, Vector2 size, Vector2 offset, Object* target, const std::string& method) {
    Object* o = AddImage(w, name, parent, picture + "_normal", anchor, size, offset);
    Button* b = o->Add<Button>();
    b->normalSprite = picture + "_normal";
    b->pressedSprite = picture + "_pressed";
    b->disabledSprite = picture + "_disabled";
    // With a null target nothing is bound and method is ignored. The caller then sets onClick
    // itself, as is done for clicks that must carry a value.
    if (target) b->Bind(target, method);
    return o;
}

}  // namespace cubi::scene_ui
