// Scenario commands from the page. Commands run between two display frames, stepping the game
// synchronously at 1/60 s as the headless runner does; the next display frame draws the result.
// In "locate" mode taps are not made but reported ("tap X Y", screen pixels from the bottom-left), so
// the test can make them itself through the browser's touch events.
#include "app/web_script.h"

#include <emscripten.h>
#include <fmt/format.h>

#include <string>

#include "app/game.h"
#include "app/scenario.h"
#include "app/tap_planner.h"
#include "board/board_probe.h"
#include "platform/input/input.h"
#include "platform/services/time.h"

namespace cubi {
namespace {

Game* g_game = nullptr;
std::string g_result;

class PageHost : public ScenarioHost {
  public:
    PageHost(Game& game, bool locate) : game_(game), locate_(locate) {}
    void RunFrames(int n) override {
        if (locate_) return;
        for (int i = 0; i < n && !game_.world().quitRequested(); ++i) game_.Frame(kDt);
    }
    bool RunUntil(const std::function<bool()>& done, float timeout) override {
        if (locate_) return done();
        const float start = Time::time;
        while (!done()) {
            if (Time::time - start >= timeout - 1e-6f || game_.world().quitRequested()) return false;
            game_.Frame(kDt);
        }
        return true;
    }
    void Tap(Vector2 p) override {
        if (locate_) {
            Print(fmt::format("tap {} {}", p.x, p.y));
            return;
        }
        Input::FeedPointerPosition(p);
        Input::FeedPointerButton(0, true);
        RunFrames(1);
        Input::FeedPointerButton(0, false);
        RunFrames(1);
    }
    void Print(const std::string& line) override { output += line + "\n"; }
    bool Screenshot(const std::string&, std::string& error) override {
        error = "the page takes no screenshots of its own";
        return false;
    }
    std::string output;

  private:
    static constexpr float kDt = 1.0f / 60.0f;
    Game& game_;
    bool locate_;
};

}  // namespace

void InstallWebScriptHooks(Game& game) {
    if (!EM_ASM_INT({ return Module.cubiTest ? 1 : 0; })) return;
    g_game = &game;
    RegisterBoardScenarioCommands();
}

}  // namespace cubi

// Runs scenario text; returns the status (0 held, 1 failed, 2 script error) on the first line, then what
// the commands printed. Null when the page did not ask for test hooks.
extern "C" EMSCRIPTEN_KEEPALIVE const char* cubi_web_script(const char* text, int locate) {
    if (!cubi::g_game) return nullptr;
    cubi::PageHost host(*cubi::g_game, locate != 0);
    const int status = cubi::RunScenarioText(host, text, "page");
    cubi::g_result = std::to_string(status) + "\n" + host.output;
    return cubi::g_result.c_str();
}

// Where to tap a free pair that shows now, "AX AY BX BY" in screen pixels from the bottom-left; empty
// when the board is not taking taps or no free pair shows.
extern "C" EMSCRIPTEN_KEEPALIVE const char* cubi_web_free_pair() {
    cubi::g_result.clear();
    cubi::MakeCube* board = cubi::g_game ? cubi::FindBoard() : nullptr;
    if (!board || !cubi::TakesTaps(*board)) return cubi::g_result.c_str();
    const auto tiles = cubi::ProbeTilesOf(*board);
    const auto plan = cubi::FindTappablePair(*board, tiles, cubi::ProbeFreePairs(tiles));
    if (plan)
        cubi::g_result =
            fmt::format("{} {} {} {}", plan->pointA.x, plan->pointA.y, plan->pointB.x, plan->pointB.y);
    return cubi::g_result.c_str();
}
