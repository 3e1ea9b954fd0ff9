// The offscreen context and renderer are made at the first screenshot only, so scripts that take
// none never start GL.
#include "app/screenshot.h"

#include "platform/core/world.h"

#ifdef CUBI_HAVE_RENDER
#include <memory>
#include <vector>

#include "app/ad_overlay.h"
#include "platform/backends/headless/offscreen_context.h"
#include "platform/core/screen.h"
#include "platform/render/render_backend.h"
#endif

namespace cubi {

#ifdef CUBI_HAVE_RENDER
bool TakeScreenshot(World& world, const std::string& path, std::string& error) {
    static std::unique_ptr<OffscreenContext> context;
    static std::unique_ptr<RenderBackend> backend;
    static std::string failure;
    if (!context && failure.empty()) {
        context = OffscreenContext::Create(Screen::width, Screen::height, failure);
        if (context) {
            backend = CreateGles3RenderBackend(DefaultArtDir(), failure);
            if (!backend) context.reset();
            if (backend)
                backend->SetOverlay([](std::vector<GUICommand>& out) {
                    if (AdsService* ads = CurrentAdsService())
                        AppendAdOverlay(ads->CurrentOverlay(), Screen::width, Screen::height, out);
                });
        }
    }
    if (!backend) {
        error = "screenshot needs GL, which is unavailable: " + failure;
        return false;
    }
    context->Resize(Screen::width, Screen::height);
    backend->Render(world);
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!backend->ReadPixels(rgba, w, h)) {
        error = "could not read the frame back";
        return false;
    }
    return WritePng(path, rgba, w, h, error);
}
#else
bool TakeScreenshot(World&, const std::string&, std::string& error) {
    error = "screenshot is not available: this build has no renderer";
    return false;
}
#endif

}  // namespace cubi
