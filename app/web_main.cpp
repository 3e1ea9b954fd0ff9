// Entry point of the browser build: the page's canvas and WebGL 2 context, the game started with the
// prefs in lasting storage and the text drawn from baked glyphs, then one game frame and one render per
// display frame. main() returns once the loop is set up; the browser drives it from there.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/game.h"
#include "app/options.h"
#include "app/web_script.h"
#include "platform/backends/web/web_host.h"
#include "platform/backends/web/web_storage.h"
#include "platform/core/screen.h"
#include "platform/render/render_backend.h"
#include "platform/services/attention.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"

namespace {

// Everything the loop uses outlives main().
std::unique_ptr<cubi::WebHost> g_host;
std::unique_ptr<cubi::Game> g_game;
std::unique_ptr<cubi::RenderBackend> g_renderer;

void ShowFailure(const std::string& text) {
    std::printf("cubitaire: %s\n", text.c_str());
    EM_ASM(
        {
            if (Module.showFailure) Module.showFailure(UTF8ToString($0));
        },
        text.c_str());
}

void Frame(float dt) {
    static bool first = true;
    static int lastW = 0, lastH = 0;
    g_game->Frame(dt);
    // A resized canvas has lost its pixels; otherwise only what changed is drawn (the page keeps the
    // last picture, see the web host).
    if (cubi::Screen::width != lastW || cubi::Screen::height != lastH) g_renderer->Invalidate();
    lastW = cubi::Screen::width, lastH = cubi::Screen::height;
    g_renderer->RenderIfChanged(g_game->world());
    if (first) {
        first = false;
        EM_ASM({
            if (Module.onFirstFrame) Module.onFirstFrame();
        });
    }
    if (g_game->world().quitRequested()) {
        g_host->Stop();
        EM_ASM({
            if (Module.showEnded) Module.showEnded();
        });
    }
}

}  // namespace

int main(int argc, char** argv) {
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
    g_host = cubi::WebHost::Open("#canvas", error);
    if (!g_host) {
        ShowFailure(error);
        return 1;
    }
    options.width = cubi::Screen::width;
    options.height = cubi::Screen::height;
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
    g_renderer = cubi::CreateGles3RenderBackend(cubi::DefaultArtDir(), error);
    if (!g_renderer) {
        ShowFailure("the renderer could not start: " + error);
        return 1;
    }
    g_host->SetVisibilityHandler([](bool visible) {
        // A hidden tab pauses a level in play, as a minimised window does.
        if (visible)
            cubi::Attention::NoteReturned();
        else
            cubi::Attention::NoteLeft();
        if (!visible) cubi::WebStorage::Persist();
        if (visible) g_renderer->Invalidate();
    });
    cubi::InstallWebScriptHooks(*g_game);
    g_host->Run(Frame);
    return 0;
}
