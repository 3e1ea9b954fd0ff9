// A GLES 3 context with no window and no display: EGL on Mesa's surfaceless platform, drawing into a
// framebuffer object of a given size. Anti-aliasing is the renderer's business, so by default the
// framebuffer has one sample, like the window's.
#pragma once

#include <memory>
#include <string>

#include "platform/render/gles3/render_target.h"

namespace cubi {

class OffscreenContext {
  public:
    // Null with a reason when EGL, the surfaceless platform or a GLES 3 context is unavailable.
    static std::unique_ptr<OffscreenContext> Create(int width, int height, std::string& error,
                                                    int samples = 0);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    // Reallocates the framebuffer when the size changes (sizes below 1 are raised to 1); leaves it bound.
    bool Resize(int width, int height);
    bool MakeCurrent();
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }

  private:
    OffscreenContext() = default;
    bool AllocateFramebuffer(std::string& error);

    void* display_ = nullptr;
    void* context_ = nullptr;
    RenderTarget target_;
    int width_ = 0, height_ = 0, samples_ = 0, maxSamples_ = 0;
};

}  // namespace cubi
