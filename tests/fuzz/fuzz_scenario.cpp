// Any text as a scenario script, run against an empty world through a host that runs no frames: the
// parser and the commands' argument handling must end in an exit code, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/scenario.h"
#include "platform/core/world.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"

namespace {

class NoFrameHost : public cubi::ScenarioHost {
  public:
    void RunFrames(int) override {}
    bool RunUntil(const std::function<bool()>& done, float) override { return done(); }
    void Tap(cubi::Vector2) override {}
    void Print(const std::string&) override {}
    bool Screenshot(const std::string&, std::string& error) override {
        error = "no screenshots here";
        return false;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static cubi::World* world = [] {
        cubi::Log::SetConsoleEnabled(false);
        cubi::Prefs::UseMemoryOnly();
        return new cubi::World();
    }();
    (void)world;
    NoFrameHost host;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int rc = cubi::RunScenarioText(host, text, "fuzz");
    if (rc != 0 && rc != 1 && rc != 2) std::abort();
    return 0;
}
