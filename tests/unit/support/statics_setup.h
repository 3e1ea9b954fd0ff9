// Every registered static of the game back at its starting value, as at launch. The game's and the
// play scene's statics are registered before the first test runs, so the values a reset restores are
// the ones the program starts with, whichever test happens to run first.
#pragma once

#include <gtest/gtest.h>

#include "content/game_statics.h"
#include "platform/core/statics.h"
#include "play/play_statics.h"

namespace cubi::test {

class StaticsRegisteredAtStart : public ::testing::Environment {
  public:
    void SetUp() override {
        RegisterGameStatics();
        RegisterPlayStatics();
    }
};
inline ::testing::Environment* const kStaticsRegisteredAtStart =
    ::testing::AddGlobalTestEnvironment(new StaticsRegisteredAtStart);

inline void ResetGameStatics() {
    Statics::ResetAll();
}

}  // namespace cubi::test
