// Writing the themed page screen's caption.
#include "selection/themed_page_label.h"

#include "frontend/records.h"
#include "platform/core/object.h"
#include "platform/ui/widgets.h"
#include "selection/level_script.h"

namespace cubi {

// The caption is composed from theme, page and best time by a static function that needs no scene,
// and each GUI pass feeds it the screen's current values and writes the label only when the text
// differs.
std::string ThemedPageLabel::Text(int theme, int page, float bestSeconds) {
    std::string text = "L:" + std::to_string(LevelNumber(theme, false, page));
    if (IsShownBestTime(bestSeconds)) text += " (" + MinuteSecondText(bestSeconds) + ")";
    return text;
}

void ThemedPageLabel::OnGUI() {
    Object* s = screen.get();
    Object* l = label.get();
    if (!s || !l) return;
    const auto* themed = s->Get<selection::LevelScript>();
    auto* text = l->Get<Label>();
    if (!themed || !text) return;
    const int page = themed->SelPage;
    // Records are indexed by page, not by the level number shown; a page outside the array passes
    // 0 instead of reading past it.
    const float best = page >= 0 && page < LevelScript::kRecordSlots ? LevelScript::RecordTime[page] : 0.0f;
    const std::string want = Text(themed->SelThemes, page, best);
    if (text->text != want) text->text = want;
}

}  // namespace cubi
