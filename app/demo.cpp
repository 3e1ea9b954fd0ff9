// The demo is a scenario of its own: wait for the tiles to land, play every pair, wait for the end.
#include "app/demo.h"

#include <chrono>
#include <cstdio>

#include "platform/core/statics.h"
#include "platform/services/time.h"

namespace cubi {

int RunDemo(ScenarioHost& host, Game& game) {
    if (!game.world().HasScene("MainGame")) {
        std::fprintf(stderr, "the demo needs the MainGame scene, which this build does not have\n");
        return 2;
    }
    if (game.world().activeScene() != "MainGame") {
        game.world().LoadScene("MainGame");
        host.RunFrames(1);
    }
    game.ResetFrameStats();
    auto wallStart = std::chrono::steady_clock::now();
    long long frameStart = game.world().frame();
    float gameStart = Time::time;
    const char* script =
        "until MakeCube.StartFlag == true 30\n"
        "play all\n"
        "until MakeCube.FinalFlag == true 30\n";
    int rc = RunScenarioText(host, script, "demo");
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    long long frames = game.world().frame() - frameStart;
    float gameSeconds = Time::time - gameStart;
    std::string theme = Statics::Read("MenuScript.SelThemes").value_or("?");
    std::string level = Statics::Read("MenuScript.SelLevel[" + theme + "]").value_or("?");
    std::printf(
        "demo: theme %s level index %s %s in %.2f game seconds, %lld frames, %.3f s wall (%.0fx real time)\n",
        theme.c_str(), level.c_str(), rc == 0 ? "cleared" : "NOT cleared", gameSeconds, frames, wall,
        wall > 0 ? gameSeconds / wall : 0.0);
    const Game::FrameStats& stats = game.frameStats();
    std::printf("demo: frame time mean %.3f ms, worst %.3f ms (game work, no drawing)\n",
                stats.frames > 0 ? stats.totalSeconds / static_cast<double>(stats.frames) * 1000.0 : 0.0,
                stats.worstSeconds * 1000.0);
    return rc;
}

}  // namespace cubi
