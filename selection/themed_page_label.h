// The themed page screen's caption: the level number of the page on show and, when there is one, its
// best time, written into a canvas label each GUI pass. The screen itself shows no text.
#pragma once

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace cubi {

class ThemedPageLabel : public Behaviour {
  public:
    ObjectRef screen;  // the object with the themed page screen
    ObjectRef label;   // the label written

    void OnGUI() override;

    // "L:" + level number, then the best time in parentheses when one is shown.
    static std::string Text(int theme, int page, float bestSeconds);
};

}  // namespace cubi
