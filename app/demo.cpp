// The demo walks the scenes as a player would: it waits out the start-up scenes, presses a play button
// in the menu, taps the preview on the level page, plays every pair of the level, leaves by the final
// dialog's exit button and ends on the level page. It prints a line for every scene it enters.
#include "app/demo.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/core/camera.h"
#include "platform/core/object.h"
#include "platform/core/statics.h"
#include "platform/core/world.h"
#include "platform/services/time.h"

namespace cubi {
namespace {

// Start-up (consent, a late ad) may take a while before the menu shows.
constexpr float kSceneTimeout = 30.0f;

bool WaitForScene(ScenarioHost& host, World& world, const std::string& name) {
    return host.RunUntil([&] { return world.activeScene() == name && !world.loadPending(); }, kSceneTimeout);
}

// The screen point of a preview cube, through the camera that draws the preview.
bool PreviewTapPoint(Vector2& at) {
    Object* cam = Find("L1 Camera");
    Object* cube = Find("Cube_Box(Clone)");
    if (!cam || !cam->camera || !cube) return false;
    const Vector3 p = cam->camera->WorldToScreenPoint(cube->position());
    at = {p.x, p.y};
    return p.z > 0;
}

int PlayLevel(ScenarioHost& host, Game& game) {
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

int Fail(const std::string& why) {
    std::fprintf(stderr, "demo: %s\n", why.c_str());
    return 1;
}

}  // namespace

int RunDemo(ScenarioHost& host, Game& game) {
    World& world = game.world();
    for (const char* scene : {"Menu", "LevelSingle", "MainGame"})
        if (!world.HasScene(scene)) {
            std::fprintf(stderr, "the demo needs the %s scene, which this build does not have\n", scene);
            return 2;
        }
    std::string shown;
    auto announce = [&] {
        if (world.activeScene() == shown) return;
        shown = world.activeScene();
        std::printf("demo: scene %s\n", shown.c_str());
        std::fflush(stdout);
    };
    announce();
    const int hook = world.AddFrameHook(World::Phase::BeforeUpdate, announce);
    struct HookGuard {
        World& w;
        int id;
        ~HookGuard() { w.RemoveFrameHook(id); }
    } guard{world, hook};

    // A run started at a level (--level) plays it first; otherwise the flow starts at the menu.
    if (world.activeScene() != "MainGame") {
        if (!WaitForScene(host, world, "Menu")) return Fail("the menu did not show");
        host.RunFrames(70);  // buttons answer once the menu has settled
        if (int rc = RunScenarioText(host, "click MenuCanvas/MenuObjects/PlayPanel/PbPlay0\n", "demo");
            rc != 0)
            return rc;
        if (!WaitForScene(host, world, "LevelSingle"))
            return Fail("the play button did not open the level page");
        if (!host.RunUntil([] { return Find("Cube_Box(Clone)") != nullptr; }, 5.0f))
            return Fail("the level page showed no preview");
        host.RunFrames(40);  // taps count once the page has settled
        Vector2 at;
        if (!PreviewTapPoint(at)) return Fail("the preview is not on screen");
        host.Tap(at);
        if (!WaitForScene(host, world, "MainGame")) return Fail("the preview tap did not start the level");
    }
    const int rc = PlayLevel(host, game);
    if (rc != 0) return rc;
    const char* leave =
        "until exists:MenuPanel/Canvas/FinalPanel/ExitButton == 1 10\n"
        "seconds 0.5\n"
        "click MenuPanel/Canvas/FinalPanel/ExitButton\n";
    if (int r = RunScenarioText(host, leave, "demo"); r != 0) return r;
    if (!WaitForScene(host, world, "LevelSingle"))
        return Fail("the exit button did not lead back to the level page");
    host.RunFrames(1);
    return 0;
}

}  // namespace cubi
