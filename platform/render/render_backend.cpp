// The interface's shared parts, the null backend and where the art is found.
#include "platform/render/render_backend.h"

#include <filesystem>

#include "platform/services/data_dir.h"

namespace cubi {

RenderBackend::~RenderBackend() = default;

namespace {
// Draws nothing: headless runs without screenshots and tests without GL.
class NullBackend final : public RenderBackend {
  public:
    void Render(World&) override {}
    int drawCalls() const override { return 0; }
    bool ReadPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }
    bool hasGL() const override { return false; }
};
}  // namespace

std::unique_ptr<RenderBackend> CreateNullRenderBackend() {
    return std::make_unique<NullBackend>();
}

#ifndef CUBI_HAVE_GLES3
void PreloadArt(const std::string&) {}

std::unique_ptr<RenderBackend> CreateGles3RenderBackend(const std::string&, std::string& error) {
    error = "this build has no GLES renderer";
    return nullptr;
}
#endif

std::string DefaultArtDir() {
    if (const char* env = std::getenv("CUBI_ART_DIR"); env && *env) return env;
    return (std::filesystem::path(DataDir()) / "art").string();
}

}  // namespace cubi
