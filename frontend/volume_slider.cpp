// The volume slider.
#include "frontend/volume_slider.h"

#include <cmath>
#include <string>

#include "frontend/game_sounds.h"
#include "frontend/sound_settings.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace cubi {
namespace {

struct Pointer {
    bool down = false, held = false, up = false;
    Vector2 at;
};

Pointer ReadPointer() {
    Pointer p;
    if (Input::touchCount() > 0) {
        const Touch t = Input::GetTouch(0);
        p.down = t.phase == TouchPhase::Began;
        p.up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        p.held = !p.up;
        p.at = t.position;
        return p;
    }
    p.down = Input::GetMouseButtonDown(0);
    p.held = Input::GetMouseButton(0);
    p.up = Input::GetMouseButtonUp(0);
    p.at = Input::mousePosition();
    return p;
}

}  // namespace

void VolumeSlider::Start() {
    Show(Audio::Volume(bus));
}

void VolumeSlider::Update() {
    RectTransform* rt = owner()->Get<RectTransform>();
    if (!rt) return;
    const Rect r = rt->ScreenRect();
    const Pointer p = ReadPointer();
    if (p.down) {
        // The knob stands out above and below the track: a press on it counts too.
        const float reach = r.height;
        const Rect grab{r.x - reach, r.y - reach, r.width + 2 * reach, r.height + 3 * reach};
        dragging_ = grab.Contains(p.at);
    }
    if (dragging_ && (p.held || p.up) && r.width > 0) {
        const float v = std::fmin(1.0f, std::fmax(0.0f, (p.at.x - r.x) / r.width));
        SoundSettings::PreviewVolume(bus, v);
    }
    if (dragging_ && (p.up || !p.held)) {
        dragging_ = false;
        SoundSettings::Save();
        // Let the player hear the level just set; the music slider is heard in the music itself.
        if (bus != AudioBus::Music) PlaySfx(Sfx::Select);
    }
    Show(Audio::Volume(bus));
}

void VolumeSlider::Nudge(int steps) {
    // Rounded to whole tenths, so a volume a drag left in between lands on the marks.
    const float tenths = std::round(Audio::Volume(bus) * 10.0f) + static_cast<float>(steps);
    SoundSettings::PreviewVolume(bus, std::fmin(1.0f, std::fmax(0.0f, tenths / 10.0f)));
    SoundSettings::Save();
    if (bus != AudioBus::Music) PlaySfx(Sfx::Select);
    Show(Audio::Volume(bus));
}

void VolumeSlider::Show(float volume) {
    if (volume == shown_) return;
    shown_ = volume;
    if (Object* o = fill.get())
        if (Image* img = o->Get<Image>()) img->fillAmount = volume;
    if (Object* o = knob.get())
        if (RectTransform* k = o->Get<RectTransform>()) k->anchoredPosition.x = volume * trackWidth;
    if (Object* o = valueLabel.get())
        if (Label* l = o->Get<Label>())
            l->text = std::to_string(static_cast<int>(std::lround(volume * 100))) + "%";
}

}  // namespace cubi
