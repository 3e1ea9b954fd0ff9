// Set-up for tests that open one of the game's scenes: every scene is registered once per test binary,
// log lines are dropped, and the statics and the preferences (in memory only) start fresh.
#pragma once

#include <string>

#include "content/content.h"
#include "platform/core/statics.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"

namespace cubi::test {

inline void ResetContentWorld() {
    static const bool registered = [] {
        RegisterAllContent();
        return true;
    }();
    (void)registered;
    Log::SetSink([](const char*, const std::string&) {});
    Statics::ResetAll();
    Prefs::UseMemoryOnly();
}

}  // namespace cubi::test
