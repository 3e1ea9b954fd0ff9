// Handing back the memory of the GL driver's shader compiler between compiles.
#pragma once

#include <cstddef>

namespace cubi {

// Mesa's drivers compile shaders with LLVM, a library of some 100 MB whose code a compile pages in by
// the tens of megabytes and which sits unused between compiles. This unmaps the library's read-only
// segments; the next compile maps back, from the page cache, the pages it runs. Segments the loader
// wrote to (relocations) are left alone, so nothing but clean file pages goes. Returns the bytes of
// mapping released; 0 where no such library is loaded, the system cannot do it, or a debugger is
// attached.
std::size_t ReleaseCompilerCode();

// Whether a debugger (or another tracer) is attached to the process.
bool TracerAttached();

// The process's resident memory in bytes; 0 where unknown.
std::size_t ResidentBytes();

// When to release: the resident size grew by `growth` bytes or more since the last release (a compile
// pulled code in) and then held still from one check to the next, checked no more often than every
// `interval` seconds. Waiting for it to settle keeps a release out of the middle of a burst of compiles
// (a screen's first frames), where the next compile would only map the code back at once.
class CompilerCodeRelease {
  public:
    explicit CompilerCodeRelease(std::size_t growth = 4u << 20, double interval = 0.1)
        : growth_(growth), settle_(growth / 4), interval_(interval) {}
    // True when the caller should release now, given the time and the resident size. Call Released
    // with the resident size afterwards.
    bool Due(double now, std::size_t resident);
    void Released(std::size_t resident) {
        base_ = resident;
        releasedOnce_ = true;
    }
    // Whether to read the resident size at all at this time (cheap, but not free every frame).
    bool Checking(double now) const { return now - lastCheck_ >= interval_; }

  private:
    std::size_t growth_;
    std::size_t settle_;  // growth between two checks that still counts as holding still
    double interval_;
    double lastCheck_ = -1e9;
    std::size_t lastResident_ = 0;
    std::size_t base_ = 0;
    bool releasedOnce_ = false;
};

}  // namespace cubi
