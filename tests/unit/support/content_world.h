// Set-up for tests that open one of the game's scenes: every scene is registered again, since another
// test of the binary may have left a stand-in of its own under a scene's name; log lines are dropped,
// and the statics and the preferences (in memory only) start fresh.
#pragma once

#include <string>

#include "content/content.h"
#include "platform/core/statics.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "tests/unit/support/statics_setup.h"

namespace cubi::test {

inline void ResetContentWorld() {
    Log::SetSink([](const char*, const std::string&) {});
    // Reset first, so that registering the statics again remembers their starting values.
    Statics::ResetAll();
    RegisterAllContent();
    Prefs::UseMemoryOnly();
}

}  // namespace cubi::test
