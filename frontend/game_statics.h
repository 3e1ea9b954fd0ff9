// Registration of every class-level static of the game under "Class.Field", so scenario scripts and
// tests can read, write and reset them.
#pragma once

namespace cubi {

// Registers the front end's, the level tables' and the board's statics. Call once at start-up, before
// anything changes them: the values seen here are what Statics::ResetAll restores.
void RegisterGameStatics();

// The front end's and the level tables' share of it.
void RegisterFrontendStatics();

}  // namespace cubi
