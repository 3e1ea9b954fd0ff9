// Colour + depth framebuffers for the offscreen context and the anti-aliasing target.
#include "platform/render/gles3/render_target.h"

#include <GLES3/gl3.h>

namespace cubi {

// Generates the three GL names on the first call, then gives both renderbuffers fresh storage and
// attaches them on each call, so a resize keeps the same framebuffer name but not the old pixels.
// The names are owned here with no destructor to free them: Release must be called while the
// context is current.
unsigned RenderTarget::Allocate(int samples, int width, int height) {
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &color_);
        glGenRenderbuffers(1, &depth_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER);
}

void RenderTarget::Release() {
    // Zeroing the names afterwards makes a second Release do nothing and lets a later Allocate
    // generate new ones.
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = depth_ = 0;
}

}  // namespace cubi
