// A second heads-up display laid out by screen width: a title image, a progress bar and four labels
// whose texts come from the display's class-level strings. Its state class lives with the shared state
// (frontend/state/ui_state.h); this is the behaviour of the same name, which adds nothing to that state.
#pragma once

#include <array>

#include "frontend/state/ui_state.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace cubi::play {

class UI_Script : public Behaviour, public cubi::UI_Script {
  public:
    ObjectRef UiTitleImageObject;
    ObjectRef UiProgressBarBackObject;
    ObjectRef UiProgressBarObject;
    ObjectRef UiTextLevelObject;
    ObjectRef UiTextTilesObject;
    ObjectRef UiTextTimeObject;
    ObjectRef UiTextBestObject;
    float ScaleRateX = 1.0f;
    // x and y of the four labels in a 1080-pixel-wide design, y down from the top edge.
    std::array<float, 10> TextLocXY{167, 60, 540, 60, 167, 125, 540, 125, 0, 0};

    UI_Script();
    void Start() override;
    void OnGUI() override;
    void BottonProc1();
};

}  // namespace cubi::play
