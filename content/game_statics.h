// Registration of every class-level static of the game under "Class.Field", so scenario scripts and
// tests can read, write and reset them. It sits above every game folder, so none of them links another
// just to register it.
#pragma once

namespace cubi {

// Registers the front end's, the level tables', the level page's and the board's statics. Call once at
// start-up, before anything changes them: the values seen here are what Statics::ResetAll restores.
void RegisterGameStatics();

}  // namespace cubi
