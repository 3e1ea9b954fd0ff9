// Placing and updating the random grid's cell numbers.
#include "selection/random_cell_numbers.h"

#include <memory>
#include <string>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "selection/level_rand_script.h"

namespace cubi {

namespace {

// Nine text objects are made once at Start, placed from the screen's cell positions, and their
// text is then derived from the screen's current page in each LateUpdate. If the screen is not
// found at Start, no numbers are made, and later updates skip the empty handles.
const selection::LevelRandScript* ScreenOf(const ObjectRef& r) {
    const Object* o = r.get();
    return o ? o->Get<selection::LevelRandScript>() : nullptr;
}

}  // namespace

void RandomCellNumbers::Start() {
    const auto* s = ScreenOf(screen);
    if (!s) return;
    for (int i = 0; i < kCells; ++i) {
        Object* o = World::Current().Create("CellNumber" + std::to_string(i + 1));
        // Along the top of the cell, in front of its panel.
        o->SetPosition({s->LCamPos[i][0], s->LCamPos[i][1] + s->LCamHeight2 - 0.3f, -2.6f});
        o->textMesh = std::make_unique<TextMesh>();
        o->textMesh->fontSize = 48;
        o->textMesh->characterSize = 0.0625f;  // an em of 0.3 world units
        o->textMesh->color = {1.0f, 0.93f, 0.74f, 1};
        numbers[i] = o->ref();
    }
}

void RandomCellNumbers::LateUpdate() {
    const auto* s = ScreenOf(screen);
    if (!s) return;
    for (int i = 0; i < kCells; ++i) {
        Object* o = numbers[i].get();
        if (!o || !o->textMesh) continue;
        // Levels count from 0 and captions from 1: page 2, cell 4 is level 22 and reads "23". In a
        // set of 23 levels, the next cell is blank.
        const int level = s->SelPage * kCells + i;
        const std::string text = level < s->LevelCount() ? std::to_string(level + 1) : std::string();
        if (o->textMesh->text != text) o->textMesh->text = text;
    }
}

}  // namespace cubi
