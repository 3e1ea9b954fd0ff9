// The offscreen host and renderer are made at the first screenshot only, so scripts that take none
// never start GL.
#include "app/screenshot.h"

#include <memory>
#include <vector>

#include "app/ad_overlay.h"
#include "platform/backends/host.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/render/render_backend.h"

namespace cubi {

// Draws the world once, reads the pixels back and writes them as PNG, through a host and renderer
// kept in statics across calls. The first step that fails ends the call with false and its reason
// in error.
bool TakeScreenshot(World& world, const std::string& path, std::string& error) {
    static std::unique_ptr<Host> host;
    static std::unique_ptr<RenderBackend> backend;
    static std::string failure;
    // A failure text left by the first attempt keeps later calls from trying again; they report
    // that same reason.
    if (!host && failure.empty()) {
        HostConfig config;
        config.width = Screen::width;
        config.height = Screen::height;
        host = OpenHost(HostKind::Offscreen, config, failure);
        if (host) {
            backend = CreateGles3RenderBackend(DefaultArtDir(), failure);
            // Dropping the host too means a backend never exists without one, so the check on
            // backend alone covers the host->PrepareGL() call.
            if (!backend) host.reset();
            if (backend)
                backend->SetOverlay([](std::vector<GUICommand>& out) {
                    // Looked up whenever the overlay is built, since the service may change
                    // between screenshots.
                    if (AdsService* ads = CurrentAdsService())
                        AppendAdOverlay(ads->CurrentOverlay(), Screen::width, Screen::height, out);
                });
        }
    }
    if (!backend) {
        error = "screenshot needs GL, which is unavailable: " + failure;
        return false;
    }
    if (!host->PrepareGL()) {
        error = "screenshot cannot draw: " + host->failure();
        return false;
    }
    backend->Render(world);
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!backend->ReadPixels(rgba, w, h)) {
        error = "could not read the frame back";
        return false;
    }
    return WritePng(path, rgba, w, h, error);
}

}  // namespace cubi
