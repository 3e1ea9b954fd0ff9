// Every registered static of the game back at its starting value, as at launch: the game's and the
// play scene's statics are registered once per test binary (the values seen then are what a reset
// restores), then all are reset.
#pragma once

#include "content/game_statics.h"
#include "platform/core/statics.h"
#include "play/play_statics.h"

namespace cubi::test {

inline void ResetGameStatics() {
    static const bool registered = [] {
        RegisterGameStatics();
        RegisterPlayStatics();
        return true;
    }();
    (void)registered;
    Statics::ResetAll();
}

}  // namespace cubi::test
