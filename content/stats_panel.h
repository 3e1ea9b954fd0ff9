// The menu's statistics panel: a dimmed screen with a card listing the levels played, hidden until its
// open button is pressed.
#pragma once

namespace cubi {

class Object;
class World;

// The panel "StatsPanel" covering parent, with the table, the page buttons "PrevButton" and
// "NextButton" and a "CloseButton"; openButton shows it. Add it last, so it covers everything.
Object* AddStatsPanel(World& w, Object* parent, Object* openButton);

}  // namespace cubi
