// The headless host of scenario scripts.
#include "app/headless_runner.h"

#include <cstdio>

#include "app/demo.h"
#include "app/scenario.h"
#include "app/screenshot.h"
#include "platform/input/input.h"
#include "platform/services/prefs.h"
#include "platform/services/time.h"

namespace cubi {
namespace {

class HeadlessHost : public ScenarioHost {
  public:
    explicit HeadlessHost(Game& game) : game_(game) {}
    // Game seconds pass here far faster than a disk writes, so a frame starts only once earlier saves
    // are on disk: what a script sees never depends on the speed of the disk.
    void Step() {
        if (Prefs::Saving()) Prefs::Flush();
        game_.Frame(game_.options().dt);
    }
    void RunFrames(int n) override {
        for (int i = 0; i < n && !game_.world().quitRequested(); ++i) Step();
    }
    bool RunUntil(const std::function<bool()>& done, float timeout) override {
        float start = Time::time;
        while (!done()) {
            if (Time::time - start >= timeout - 1e-6f || game_.world().quitRequested()) return false;
            Step();
        }
        return true;
    }
    void Tap(Vector2 p) override {
        Input::FeedPointerPosition(p);
        Input::FeedPointerButton(0, true);
        RunFrames(1);
        Input::FeedPointerButton(0, false);
        RunFrames(1);
    }
    void Print(const std::string& line) override {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    bool Screenshot(const std::string& path, std::string& error) override {
        return TakeScreenshot(game_.world(), path, error);
    }

  private:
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
