// The headless host of scenario scripts.
#include "app/headless_runner.h"

#include <cstdio>

#include "app/demo.h"
#include "app/scenario.h"
#include "app/screenshot.h"
#include "platform/services/prefs.h"

namespace cubi {
namespace {

class HeadlessHost : public SteppedScenarioHost {
  public:
    explicit HeadlessHost(Game& game) : game_(game) {}
    void Print(const std::string& line) override {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    bool Screenshot(const std::string& path, std::string& error) override {
        return TakeScreenshot(game_.world(), path, error);
    }

  private:
    // Game seconds pass here far faster than a disk writes, so a frame starts only once earlier saves
    // are on disk: what a script sees never depends on the speed of the disk.
    void Step() override {
        if (Prefs::Saving()) Prefs::Flush();
        game_.Frame(game_.options().dt);
    }
    bool Stopped() const override { return game_.world().quitRequested(); }
    Game& game_;
};

}  // namespace

int RunHeadless(Game& game) {
    RegisterBoardScenarioCommands();
    RegisterKeyScenarioCommands();
    RegisterAppScenarioCommands();
    HeadlessHost host(game);
    if (!game.options().script.empty()) return RunScenario(host, game.options().script);
    return RunDemo(host, game);
}

}  // namespace cubi
