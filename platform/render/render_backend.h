// The renderer interface the app drives: one Render per frame draws every camera in depth order, then
// the canvases, the immediate GUI commands and the overlay on top. A null backend stands in where
// there is no GL (headless runs that take no screenshot, tests).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/gui.h"

namespace cubi {

class World;

class RenderBackend {
  public:
    virtual ~RenderBackend();
    // Draws the world into the current framebuffer at Screen::width x Screen::height.
    virtual void Render(World& world) = 0;
    // Builds the frame like Render but draws only when it differs from the last frame drawn (or after
    // Invalidate); returns whether it drew, i.e. whether there is a new picture to present. Windows
    // call this and skip the swap on false; screenshots and headless runs call Render.
    virtual bool RenderIfChanged(World& world) {
        Render(world);
        return true;
    }
    // Work that makes later RenderIfChanged frames cheaper, for the caller to run while nothing moves:
    // it sets up the kept frame that lets a small change redraw only its part of the screen. Until
    // then every changed frame is drawn whole.
    virtual void PrepareWhileIdle() {}
    // One step of work a later frame would otherwise stop for (on a software driver, building a drawing
    // program's machine code: up to about 12 ms), for the caller to run in spare time before a frame's
    // slot. Draws no pixel. False when there was nothing left to do.
    virtual bool PrepareAhead() { return false; }
    // The next RenderIfChanged draws even if nothing changed: the window's pixels were lost (exposed,
    // restored) or the caller needs them redrawn for another reason.
    void Invalidate() { invalid_ = true; }
    // The target still holds the last frame after it was presented (a window whose swap preserves its
    // back buffer): a small change is then drawn straight into it, with no frame of our own to copy.
    void SetTargetKeepsPixels(bool keeps) { targetKeepsPixels_ = keeps; }
    // Whether a target that keeps its pixels would spare this renderer a framebuffer of its own.
    virtual bool WantsTargetKeepingPixels() const { return false; }
    virtual int drawCalls() const = 0;  // of the last Render
    // Pixels the last frame drawn redrew: the whole screen, or the part that changed.
    virtual long drawnPixels() const { return 0; }
    // The last frame, RGBA8, top row first.
    virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& w, int& h) = 0;
    virtual bool hasGL() const = 0;

    // Drawn after everything else, e.g. an ads placeholder; rectangles in GUI convention (top-left).
    using OverlayFn = std::function<void(std::vector<GUICommand>& out)>;
    void SetOverlay(OverlayFn fn) { overlay_ = std::move(fn); }

  protected:
    OverlayFn overlay_;
    bool invalid_ = true;
    bool targetKeepsPixels_ = false;
};

std::unique_ptr<RenderBackend> CreateNullRenderBackend();
// Needs a current GLES 3.0 context; null with a message when it has none or no shader builds. Missing
// art or fonts are logged by name and drawn as magenta placeholders instead. Anti-aliasing is 4x
// multisampling on GPUs and none on software rasterisers; $CUBI_MSAA sets the sample count.
std::unique_ptr<RenderBackend> CreateGles3RenderBackend(const std::string& artDir, std::string& error);

// Optional: starts decoding the atlases in artDir on worker threads now, e.g. before opening the window,
// so the GLES backend created later for the same folder finds them ready. Needs no GL.
void PreloadArt(const std::string& artDir);

// RGBA8 rows top first; fast zlib level, since screenshots are taken from scripts.
bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int w, int h,
              std::string& error);

// Nine-slice borders of a picture, in its own pixels: images showing it keep those margins unscaled
// (but for the canvas scale) and stretch the middle. Pictures whose atlas.txt line lists borders get
// them from there; this adds or overrides one, at any time.
void SetSpriteBorder(const std::string& picture, float left, float bottom, float right, float top);

// Asks for the pages of these pictures to be decoded ahead, on worker threads, because a screen about
// to be shown draws them: its first frame then only hands them to GL instead of also waiting for the
// decoding. Unknown names are ignored; a page prepared but not drawn within a few seconds is let go.
// Does nothing where decoding has no threads of its own (the browser), since it would only move the wait.
void PrepareArt(const std::vector<std::string>& pictures);

// Where the atlases are: $CUBI_ART_DIR, else "art" in the data folder (platform/services/data_dir.h).
std::string DefaultArtDir();

}  // namespace cubi
