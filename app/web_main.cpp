// Entry point of the browser build: what is the browser's own around the shared frame loop. The prefs
// live in lasting storage and are pushed there after every save and when the page is hidden; the data
// folder is the bundle's and text comes from its baked glyphs; the page hears when the first frame is
// on screen, when the game ended and why it failed. main() returns once the loop is handed to the
// browser, which drives it from there.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/frame_loop.h"
#include "app/game.h"
#include "app/options.h"
#include "app/web_script.h"
#include "platform/backends/host.h"
#include "platform/backends/web/web_storage.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"

namespace {

// Everything the loop uses outlives main().
std::unique_ptr<cubi::Game> g_game;
std::unique_ptr<cubi::InteractiveRun> g_run;

void ShowFailure(const std::string& text) {
    std::printf("cubitaire: %s\n", text.c_str());
    EM_ASM(
        {
            if (Module.showFailure) Module.showFailure(UTF8ToString($0));
        },
        text.c_str());
}

bool Step() {
    static bool announced = false;
    const bool going = g_run->loop->Step();
    if (!announced && g_run->loop->shown()) {
        announced = true;
        EM_ASM({
            if (Module.onFirstFrame) Module.onFirstFrame();
        });
    }
    if (!going) {
        if (!g_run->host->failure().empty())
            ShowFailure(g_run->host->failure());
        else
            EM_ASM({
                if (Module.showEnded) Module.showEnded();
            });
    }
    return going;
}

}  // namespace

int main(int argc, char** argv) {
    cubi::PrepareHostProcess();
    cubi::Options options;
    int exitCode = 0;
    // The page passes only the few options its address names (seed, scene, level).
    if (!cubi::ParseOptions(argc, argv, options, exitCode)) return exitCode;
    options.prefs = cubi::WebStorage::PrefsPath();
    if (!cubi::WebStorage::Lasting())
        cubi::Log::Info("no lasting storage in this browser: records last while the page is open");

    // The bundle's files sit in /data as they do in an installed game's data folder.
    setenv("CUBITAIRE_DATA_DIR", "/data", 1);
    // No font file ships: text comes from the glyphs baked with the bundle.
    setenv("CUBI_BAKED_GLYPHS", "/data/art", 1);
    std::string error;
    g_game = std::make_unique<cubi::Game>(options);
    if (!g_game->Start(error)) {
        ShowFailure(error);
        return 1;
    }
    // Opening may have moved a corrupt file aside; keep that, and every save from now on.
    cubi::WebStorage::Persist();
    cubi::Prefs::SetAfterSave([] { cubi::WebStorage::Persist(); });

    // The page's framebuffer is multisampled by the browser (see the web host).
    setenv("CUBI_MSAA", "0", 0);
    g_run = cubi::OpenInteractive(*g_game, error);
    if (!g_run->loop) {
        ShowFailure(error);
        return 1;
    }
    // A hidden page may be closed without another word: what is unsaved in storage goes now.
    g_run->host->onAppState = [toGame = g_run->host->onAppState](bool foreground) {
        if (!foreground) cubi::WebStorage::Persist();
        toGame(foreground);
    };
    cubi::InstallWebScriptHooks(*g_game);
    g_run->host->RunLoop(Step);
    return 0;
}
