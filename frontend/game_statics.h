// Registration of the front end's class-level statics under "Class.Field", so scenario scripts and
// tests can read, write and reset them (content/game_statics.h registers the whole game's).
#pragma once

namespace cubi {

// The front end's and the level tables' statics.
void RegisterFrontendStatics();

}  // namespace cubi
