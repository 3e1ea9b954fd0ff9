// Showing the continue button for a saved level, and continuing it.
#include "play/continue_button.h"

#include <string>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"
#include "play/level_resume.h"

namespace cubi::play {

ContinueButton::ContinueButton() {
    OnMessage("OnButtonContinue", [this] { OnButtonContinue(); });
}

void ContinueButton::Start() {
    // An unusable save is moved aside here, at the menu, so it never stands in the way of playing.
    const std::optional<LevelSave> save = ReadUsableLevelSave();
    if (!save) {
        owner()->SetActive(false);
        return;
    }
    if (Object* o = caption.get())
        if (Label* l = o->Get<Label>()) l->text = "CONTINUE LEVEL " + std::to_string(save->levelNumber);
}

void ContinueButton::OnButtonContinue() {
    // The file may have gone since the menu opened; then there is nothing to continue.
    if (!PrepareContinue()) {
        owner()->SetActive(false);
        return;
    }
    LoadScene("MainGame");
}

}  // namespace cubi::play
