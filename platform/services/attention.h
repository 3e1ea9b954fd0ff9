// Whether the player has turned away from the program: the window lost focus or was minimised, or a
// phone or browser sent the program to the background. The backends report it; the game counts the
// departures so that a level in play can pause itself, whenever it next looks.
#pragma once

namespace cubi {

class Attention {
  public:
    static void NoteLeft();
    static void NoteReturned();
    // Departures so far; a reader keeps the count it last saw and acts when it grows.
    static unsigned leaveCount();
    static bool away();
};

}  // namespace cubi
