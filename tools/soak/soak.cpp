// Soak test: plays LEVELS levels (default 1,000) across all six themes in one headless game process, each
// through a fresh load of the play scene and played to its final dialog by the scenario driver.
// Reports the resident memory at the start, after the first level, after one level of each theme and at
// the end, the live object count right after each scene load (it must come back to the first load's
// count), and the worst frame of the game's own work.
//
//   soak [LEVELS]
//
// Exit 0 when every level cleared and the object count always came back, 1 otherwise.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/game.h"
#include "app/options.h"
#include "app/scenario.h"
#include "frontend/menu_script.h"
#include "platform/core/world.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"

namespace {

using namespace cubi;

double ResidentMiB() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

class SoakHost : public SteppedScenarioHost {
  public:
    explicit SoakHost(Game& game) : game_(game) {}
    void Print(const std::string&) override {}
    bool Screenshot(const std::string&, std::string& error) override {
        error = "no screenshots in the soak";
        return false;
    }

  private:
    void Step() override {
        if (Prefs::Saving()) Prefs::Flush();  // as the headless runner does
        game_.Frame(game_.options().dt);
    }
    Game& game_;
};

int LiveObjects(const World& world) {
    int n = 0;
    world.ForEachUnordered([&](const Object&) { ++n; });
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    const int levels = argc > 1 ? std::atoi(argv[1]) : 1000;
    const double rssAtStart = ResidentMiB();
    const std::string dir = "/tmp/cubi-soak-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);

    Options options;
    options.headless = true;
    options.scene = "MainGame";
    options.seedGiven = true;
    options.seed = 1;
    options.prefs = dir + "/prefs.json";
    Game game(options);
    std::string error;
    if (!game.Start(error)) {
        std::fprintf(stderr, "soak: %s\n", error.c_str());
        return 1;
    }
    Log::SetConsoleEnabled(false);
    RegisterBoardScenarioCommands();
    SoakHost host(game);

    const int themes[] = {0, 1, 2, 10, 11, 12};
    int baseline = -1, minObjects = 1 << 30, maxObjects = 0, notCleared = 0, notBack = 0;
    double rssAfterFirst = 0, rssAfterRound = 0;
    game.ResetFrameStats();
    for (int i = 0; i < levels; ++i) {
        const int theme = themes[i % 6];
        const int count = theme < 10 ? 70 : 210;
        const int index = (i / 6 * 7) % count;  // strides through each theme's levels
        MenuScript::SelThemes = theme;
        MenuScript::SelNewVer = theme >= 10;
        MenuScript::SelLevel[theme] = index;
        game.world().LoadScene("MainGame");
        host.RunFrames(1);  // the load happens at the end of this frame
        const int objects = LiveObjects(game.world());
        if (baseline < 0) baseline = objects;
        if (objects != baseline) ++notBack;
        minObjects = std::min(minObjects, objects);
        maxObjects = std::max(maxObjects, objects);
        const int rc = RunScenarioText(host,
                                       "until MakeCube.StartFlag == true 30\n"
                                       "play all\n"
                                       "until exists:MenuPanel/Canvas/FinalPanel == 1 30\n",
                                       "soak");
        if (rc != 0) {
            ++notCleared;
            std::fprintf(stderr, "soak: theme %d level index %d was not cleared\n", theme, index);
        }
        if (i == 0) rssAfterFirst = ResidentMiB();
        if (i == 5) rssAfterRound = ResidentMiB();  // every theme played once: the caches are warm
        if ((i + 1) % 100 == 0) {
            std::printf("soak: %d levels, RSS %.1f MiB, objects after load %d\n", i + 1, ResidentMiB(),
                        objects);
            std::fflush(stdout);
        }
    }
    const double rssAtEnd = ResidentMiB();
    const Game::FrameStats& stats = game.frameStats();
    std::printf("soak: %d levels over 6 themes, %d not cleared\n", levels, notCleared);
    std::printf(
        "soak: RSS at start %.1f MiB, after the first level %.1f MiB, after one level of each theme "
        "%.1f MiB, at the end %.1f MiB (%+.1f%% since one level of each theme)\n",
        rssAtStart, rssAfterFirst, rssAfterRound, rssAtEnd,
        rssAfterRound > 0 ? (rssAtEnd / rssAfterRound - 1.0) * 100.0 : 0.0);
    std::printf(
        "soak: live objects after each scene load: baseline %d, min %d, max %d, %d loads off the "
        "baseline\n",
        baseline, minObjects, maxObjects, notBack);
    std::printf("soak: %lld frames, mean %.3f ms, worst %.3f ms (game work, no drawing)\n", stats.frames,
                stats.frames > 0 ? stats.totalSeconds / static_cast<double>(stats.frames) * 1000.0 : 0.0,
                stats.worstSeconds * 1000.0);
    Prefs::Flush();
    std::filesystem::remove_all(dir);
    return notCleared == 0 && notBack == 0 ? 0 : 1;
}
