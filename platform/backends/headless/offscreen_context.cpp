// EGL surfaceless context. The config must ask for no surface type at all: surfaceless displays offer
// no window-capable configs, and a context made from a mismatched config fails much later.
#include "platform/backends/headless/offscreen_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>

#include "platform/backends/headless/egl_driver.h"

namespace cubi {

namespace {

// eglGetError also resets the code, so this has to run straight after the failed call, before any
// other EGL call.
std::string EglError(const char* what) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s failed (EGL error 0x%04x)", what,
                  static_cast<unsigned>(eglGetError()));
    return buf;
}
}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Create(int width, int height, std::string& error,
                                                           int samples) {
    // Client extensions are asked for without a display, so this works before one exists; null
    // means EGL cannot list them.
    const char* clientExts = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!clientExts || !std::strstr(clientExts, "EGL_MESA_platform_surfaceless")) {
        error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
        return nullptr;
    }
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        error = "eglGetPlatformDisplayEXT is unavailable";
        return nullptr;
    }
    EGLDisplay dpy = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (dpy == EGL_NO_DISPLAY) {
        error = EglError("eglGetPlatformDisplay(surfaceless)");
        return nullptr;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(dpy, &major, &minor)) {
        error = EglError("eglInitialize");
        return nullptr;
    }
    // Done before anything here can call eglTerminate, which would otherwise unload the driver.
    PinLoadedGlDrivers();
    std::unique_ptr<OffscreenContext> c(new OffscreenContext());
    // From here the object owns the display: each early return below destroys it, and its
    // destructor terminates the display even when no context was made.
    c->display_ = dpy;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error = EglError("eglBindAPI(GLES)");
        return nullptr;
    }
    // The zero has to be spelled out: when EGL_SURFACE_TYPE is left out, EGL defaults to asking
    // for window support.
    const EGLint attribs[] = {EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Finding no match is not an EGL error: the call succeeds with a count of 0, so the count is
    // checked as well.
    if (!eglChooseConfig(dpy, attribs, &config, 1, &count) || count < 1) {
        error =
            count < 1 ? "no EGL config for a GLES 3 context without surfaces" : EglError("eglChooseConfig");
        return nullptr;
    }
    const EGLint ctxAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, ctxAttribs);
    if (ctx == EGL_NO_CONTEXT) {
        error = EglError("eglCreateContext(GLES 3.0)");
        return nullptr;
    }
    c->context_ = ctx;
    // The context must be current before the GL calls below, beginning with the sample limit
    // query.
    if (!c->MakeCurrent()) {
        error = EglError("eglMakeCurrent without a surface");
        return nullptr;
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    c->maxSamples_ = maxSamples;
    // A request for 8 samples on a driver that allows 4 becomes 4, and a negative one becomes 0.
    c->samples_ = std::clamp(samples, 0, static_cast<int>(maxSamples));
    // A framebuffer attachment with a zero side is incomplete, so each side is at least 1; Resize
    // keeps the same rule.
    c->width_ = std::max(width, 1);
    c->height_ = std::max(height, 1);
    if (!c->AllocateFramebuffer(error)) return nullptr;
    return c;
}

// The order matters: the framebuffer's GL objects can only be deleted with their context current,
// a context still current is not really destroyed until it is let go, and the display goes last
// because the other steps use it.
OffscreenContext::~OffscreenContext() {
    auto dpy = static_cast<EGLDisplay>(display_);
    if (context_) {
        eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(context_));
        target_.Release();
        eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(dpy, static_cast<EGLContext>(context_));
    }
    if (dpy) eglTerminate(dpy);
}

bool OffscreenContext::MakeCurrent() {
    return eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                          static_cast<EGLContext>(context_)) == EGL_TRUE;
}

// Needs the context current and the size and sample count already stored, since it reads them from
// the members. Both Create and Resize end here.
bool OffscreenContext::AllocateFramebuffer(std::string& error) {
    GLenum status = target_.Allocate(samples_, width_, height_);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "offscreen framebuffer %dx%d incomplete (0x%04x)", width_, height_,
                      status);
        error = buf;
        return false;
    }
    // The viewport is context state and does not follow the framebuffer's size, so it is set again
    // after each allocation.
    glViewport(0, 0, width_, height_);
    return true;
}

bool OffscreenContext::Resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Comes before the size check because both outcomes make GL calls, and another context may
    // have been current since the last one.
    if (!MakeCurrent()) return false;
    // An unchanged size keeps the existing storage and only binds it again, so calling this before
    // each picture is cheap.
    if (width == width_ && height == height_) {
        glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer());
        return true;
    }
    width_ = width;
    height_ = height;
    // The detailed reason is dropped here; the caller learns only that the resize failed.
    std::string error;
    return AllocateFramebuffer(error);
}

}  // namespace cubi
