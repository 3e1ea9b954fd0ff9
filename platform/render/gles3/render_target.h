// A framebuffer with an RGBA8 colour and a 24-bit depth renderbuffer (multisampled when samples > 0),
// made on first use and resized in place. Every call needs the owning GLES 3.0 context current.
#pragma once

namespace cubi {

class RenderTarget {
  public:
    // Sizes the renderbuffers and attaches them; returns the framebuffer status (GL_FRAMEBUFFER_COMPLETE
    // when usable). Leaves the framebuffer bound.
    unsigned Allocate(int samples, int width, int height);
    void Release();
    unsigned framebuffer() const { return fbo_; }

  private:
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
};

}  // namespace cubi
