// The mute button's object.
#include "content/sound_controls.h"

#include "frontend/mute_button.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace cubi {

Object* AddMuteButton(World& w, Object* parent, Vector2 anchor, Vector2 size, Vector2 offset, Vector2 pivot) {
    Object* o = w.Create("MuteButton", parent);
    o->Add<RectTransform>()->Place(anchor, size, offset, pivot);
    Image* img = o->Add<Image>();
    img->preserveAspect = true;
    Button* b = o->Add<Button>();
    b->Bind(o, "OnButtonMute");
    o->Add<MuteButton>();  // sets the pictures from the current mute state
    return o;
}

}  // namespace cubi
