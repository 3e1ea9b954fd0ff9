// The renderer that draws nothing: headless runs that take no screenshot, and tests without GL.
#include "platform/render/render_backend.h"

namespace cubi {

namespace {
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

}  // namespace cubi
