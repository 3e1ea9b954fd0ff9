// A horizontal volume slider for one audio bus: press or drag anywhere along its track to set the
// volume, which is heard at once and saved when the pointer is let go. It lives on the track object;
// the fill, the knob and the value label are set by the scene.
#pragma once

#include "platform/audio/audio.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace cubi {

class VolumeSlider : public Behaviour {
  public:
    AudioBus bus = AudioBus::Master;
    float trackWidth = 300;  // canvas units, for placing the knob
    ObjectRef fill;          // Image whose fillAmount shows the volume
    ObjectRef knob;          // anchored at the track's left middle; moved along it
    ObjectRef valueLabel;    // "80%"

    void Start() override;
    void Update() override;
    bool dragging() const { return dragging_; }
    // The keyboard's way: a tenth of the range down (-1) or up (+1), heard and saved at once.
    void Nudge(int steps);

  private:
    void Show(float volume);
    bool dragging_ = false;
    float shown_ = -1;
};

}  // namespace cubi
