// The offscreen host: an EGL surfaceless context whose framebuffer follows Screen's size. It has no
// events and no display, so it only serves pictures drawn on request (screenshots of headless runs).
// Opened through the host table as "headless".
#include <algorithm>
#include <memory>
#include <string>

#include "platform/backends/headless/offscreen_context.h"
#include "platform/backends/host.h"
#include "platform/core/screen.h"

namespace cubi {

namespace {
class HeadlessHost final : public Host {
  public:
    explicit HeadlessHost(std::unique_ptr<OffscreenContext> context) : context_(std::move(context)) {}
    bool PumpEvents(double) override { return true; }
    bool TakeInput() override { return false; }
    bool TakeExposed() override { return false; }
    double refreshRate() const override { return 0; }
    float FrameDelta(double maxStep) override { return static_cast<float>(std::min(1.0 / 60.0, maxStep)); }
    bool PrepareGL() override {
        // Resizing also makes the context current and binds the framebuffer.
        if (context_->Resize(Screen::width, Screen::height)) return true;
        failure_ = "the offscreen context cannot take the screen's size";
        return false;
    }
    void Present() override {}
    const std::string& failure() const override { return failure_; }

  private:
    std::unique_ptr<OffscreenContext> context_;
    std::string failure_;
};
}  // namespace

std::unique_ptr<Host> OpenHeadlessHost(const HostConfig& config, std::string& error) {
    auto context = OffscreenContext::Create(config.width, config.height, error);
    if (!context) return nullptr;
    return std::make_unique<HeadlessHost>(std::move(context));
}

}  // namespace cubi
