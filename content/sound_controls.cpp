// The mute button, the settings button and the sound settings panel.
#include "content/sound_controls.h"

#include "content/scene_ui.h"
#include "frontend/mute_button.h"
#include "frontend/volume_slider.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace cubi {
namespace {

using namespace scene_ui;

constexpr Color kTitle{1.0f, 0.84f, 0.30f, 1};
constexpr Color kCaption{0.90f, 0.94f, 0.97f, 1};
constexpr Color kTrack{0.36f, 0.44f, 0.53f, 1};
constexpr Color kFill{1.0f, 0.80f, 0.32f, 1};
constexpr Color kKnob{1.0f, 0.98f, 0.92f, 1};
// Shared by the track's image and the slider's trackWidth, so the drawn bar and the width the
// slider is told cannot drift apart.
constexpr float kTrackWidth = 300;
constexpr float kTrackHeight = 14;

// Builds one row whose parts are all centred y units above the card's centre. Their x spans leave
// gaps: the caption covers -290 to -120, the track -115 to 185 and the value 200 to 290, so
// widening one part means moving its neighbours.
void AddSliderRow(World& w, Object* card, const char* name, const char* caption, AudioBus bus, float y) {
    Label* c = AddLabel(w, std::string(name) + "Caption", card, {0.5f, 0.5f}, {170, 34}, {-205, y}, 24,
                        kCaption, caption);
    c->alignment = TextAnchor::MiddleRight;
    Object* track = AddImage(w, name, card, "", {0.5f, 0.5f}, {kTrackWidth, kTrackHeight}, {35, y});
    track->Get<Image>()->color = kTrack;
    track->Get<Image>()->preserveAspect = false;
    Object* fill = AddImage(w, "Fill", track, "", {0.5f, 0.5f}, {kTrackWidth, kTrackHeight});
    fill->Get<RectTransform>()->Stretch();
    fill->Get<Image>()->color = kFill;
    fill->Get<Image>()->preserveAspect = false;
    // The fill and the knob let touches through, so a press on either lands on the track, the
    // object that carries the slider.
    fill->Get<Image>()->raycastTarget = false;
    // Anchored to the track's left end, so its x offset counts from there: 0 is the start of the
    // track and 150 its middle.
    Object* knob = AddImage(w, "Knob", track, "", {0, 0.5f}, {20, 40}, {0, 0});
    knob->Get<Image>()->color = kKnob;
    knob->Get<Image>()->preserveAspect = false;
    knob->Get<Image>()->raycastTarget = false;
    Label* value =
        AddLabel(w, std::string(name) + "Value", card, {0.5f, 0.5f}, {90, 34}, {245, y}, 24, kCaption);
    auto* slider = track->Add<VolumeSlider>();
    slider->bus = bus;
    slider->trackWidth = kTrackWidth;
    slider->fill = fill;
    slider->knob = knob;
    slider->valueLabel = value->owner();
}

}  // namespace

// The image goes on before MuteButton, since that component sets the pictures.
Object* AddMuteButton(World& w, Object* parent, Vector2 anchor, Vector2 size, Vector2 offset, Vector2 pivot) {
    Object* o = w.Create("MuteButton", parent);
    o->Add<RectTransform>()->Place(anchor, size, offset, pivot);
    Image* img = o->Add<Image>();
    img->preserveAspect = true;
    Button* b = o->Add<Button>();
    // The press is tied by name to a handler on this same object; the string must change along
    // with the handler.
    b->Bind(o, "OnButtonMute");
    o->Add<MuteButton>();  // sets the pictures from the current mute state
    return o;
}

// A null openButton, or one without a Button, still gives a complete hidden panel, which the
// caller must then show itself. Otherwise the button's onClick is replaced.
Object* AddSoundSettingsPanel(World& w, Object* parent, Object* openButton) {
    // A dimmed screen: taps on it go nowhere, so nothing behind the panel acts while it is open.
    Object* panel = AddImage(w, "SoundSettings", parent, "", {0.5f, 0.5f}, {1280, 720});
    panel->Get<RectTransform>()->Stretch();
    panel->Get<Image>()->color = {0.02f, 0.04f, 0.08f, 0.7f};
    panel->Get<Image>()->preserveAspect = false;
    Object* card = AddImage(w, "Card", panel, "Panel", {0.5f, 0.5f}, {680, 440});
    card->Get<Image>()->preserveAspect = false;
    AddLabel(w, "Title", card, {0.5f, 1}, {400, 56}, {0, -48}, 40, kTitle, "SOUND");
    AddSliderRow(w, card, "MasterSlider", "ALL SOUND", AudioBus::Master, 75);
    AddSliderRow(w, card, "EffectsSlider", "EFFECTS", AudioBus::Effects, 5);
    AddSliderRow(w, card, "MusicSlider", "MUSIC", AudioBus::Music, -65);
    Object* close = AddButton(w, "CloseButton", card, "BtnLeft", {0.5f, 0}, {84, 84}, {0, 58}, nullptr, "");
    // Captures a handle, not a pointer: once the panel is gone, get() gives null and the press
    // does nothing.
    close->Get<Button>()->onClick = [p = panel->ref()] {
        if (Object* o = p.get()) o->SetActive(false);
    };
    panel->SetActive(false);
    if (Button* open = openButton ? openButton->Get<Button>() : nullptr) {
        open->onClick = [p = panel->ref()] {
            if (Object* o = p.get()) o->SetActive(true);
        };
    }
    return panel;
}

Object* AddSettingsButton(World& w, Object* parent, Vector2 anchor, Vector2 size, Vector2 offset,
                          Vector2 pivot) {
    // No target or handler is named here; the press gets its action when AddSoundSettingsPanel
    // receives this button.
    Object* b = AddButton(w, "SettingsButton", parent, "BtnSettings", anchor, size, offset, nullptr, "");
    // The call above passes no pivot, so the element is placed again with the caller's.
    b->Get<RectTransform>()->Place(anchor, size, offset, pivot);
    return b;
}

}  // namespace cubi
