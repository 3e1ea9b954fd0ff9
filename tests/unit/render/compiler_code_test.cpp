// Releasing the shader compiler's code: the driver must go on compiling and drawing correctly after
// its pages went, and the release must come when the process grew, not on every frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#if defined(CUBI_HAVE_GLES3) && defined(CUBI_HAVE_BACKENDS)
#include <GLES3/gl3.h>

#include "platform/backends/headless/egl_driver.h"
#include "platform/backends/headless/offscreen_context.h"
#include "platform/render/gles3/compiler_code.h"
#include "platform/render/gles3/program_link.h"
#endif

namespace cubi::testing {
namespace {

#if defined(CUBI_HAVE_GLES3) && defined(CUBI_HAVE_BACKENDS)

// Resident kB of the compiler library's read-only mappings, from /proc/self/smaps: clean pages from the
// file, or the dirty ones the loader relocated (RELRO, read-only since).
struct CompilerResident {
    long cleanKb = 0, dirtyKb = 0;
};

CompilerResident CompilerCodeResident() {
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inCode = false;
    CompilerResident kb;
    while (std::getline(smaps, line)) {
        char perms[8] = {};
        char path[512] = {};
        unsigned long lo = 0, hi = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx %7s %*s %*s %*s %511s", &lo, &hi, perms, path) >= 3 &&
            line.find(':') > line.find(' ')) {
            inCode = std::strstr(path, "/libLLVM") && perms[1] != 'w';
            continue;
        }
        long n = 0;
        if (!inCode) continue;
        if (std::sscanf(line.c_str(), "Shared_Clean: %ld kB", &n) == 1 ||
            std::sscanf(line.c_str(), "Private_Clean: %ld kB", &n) == 1)
            kb.cleanKb += n;
        if (std::sscanf(line.c_str(), "Private_Dirty: %ld kB", &n) == 1) kb.dirtyKb += n;
    }
    return kb;
}

// Clears to black, then fills the framebuffer with `colour` through a freshly compiled program and
// returns the centre pixel's red, green and blue.
std::string DrawWithNewProgram(const char* colour) {
    const std::string vs =
        "#version 300 es\nvoid main(){vec2 p=vec2(float((gl_VertexID&1)*4-1),float((gl_VertexID&2)*2-1));"
        "gl_Position=vec4(p,0.0,1.0);}";
    const std::string fs =
        std::string("#version 300 es\nprecision mediump float;out vec4 c;void main(){c=vec4(") + colour +
        ",1.0);}";
    std::string log;
    const GLuint program = render::LinkProgram(vs.c_str(), fs.c_str(), "fill", log);
    if (!program) return "not linked: " + log;
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    unsigned char px[4] = {};
    glReadPixels(8, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
    return std::to_string(px[0]) + "," + std::to_string(px[1]) + "," + std::to_string(px[2]);
}

TEST(CompilerCode, DriverCompilesAndDrawsAfterItsCodeWasReleased) {
    std::string error;
    auto context = OffscreenContext::Create(16, 16, error);
    if (!context) GTEST_SKIP() << "no EGL context: " << error;
    PinLoadedGlDrivers();
    ASSERT_EQ(DrawWithNewProgram("1.0,0.0,0.0"), "255,0,0");
    const CompilerResident before = CompilerCodeResident();
    if (before.cleanKb == 0) GTEST_SKIP() << "this GL driver compiles without LLVM";
    if (TracerAttached()) {
        EXPECT_EQ(ReleaseCompilerCode(), 0u) << "a debugger's breakpoints would be dropped";
        GTEST_SKIP() << "under a debugger the compiler's code stays";
    }

    EXPECT_GT(ReleaseCompilerCode(), 1u << 20);
    const CompilerResident after = CompilerCodeResident();
    EXPECT_EQ(after.cleanKb, 0) << "the compiler's code pages are still mapped";
    EXPECT_EQ(after.dirtyKb, before.dirtyKb) << "relocated pages were let go";
    // Had a written segment (relocations) been released, this compile would crash or draw wrong.
    EXPECT_EQ(DrawWithNewProgram("0.0,1.0,0.0"), "0,255,0");
    EXPECT_GT(CompilerCodeResident().cleanKb, 0) << "the compile ran without the compiler's code?";
    ReleaseCompilerCode();
    EXPECT_EQ(DrawWithNewProgram("0.0,0.0,1.0"), "0,0,255");
}

TEST(CompilerCode, ReleaseComesOnceTheProcessGrewAndHeldStill) {
    constexpr std::size_t MB = 1u << 20;
    CompilerCodeRelease release(4 * MB, 0.25);
    struct Step {
        double at;
        std::size_t resident;
        bool checking, due;
    };
    // A release is due once the size holds still (at most 1 MB more than at the last look): the first
    // one then, later ones only 4 MB over the lowest size since the last release.
    const Step steps[] = {
        {0.0, 100 * MB, true, false},   // nothing to compare with yet
        {0.1, 100 * MB, false, false},  // too soon to look
        {0.3, 100 * MB, true, true},    // held still: released down to 60 MB below
        {0.6, 63 * MB, true, false},    // grew 3 MB
        {0.9, 70 * MB, true, false},    // 10 MB over the low but still growing: a compile is running
        {1.2, 70 * MB, true, true},     // it stopped
        {1.5, 58 * MB, true, false},    // a texture went: the new low is 58
        {1.8, 61 * MB, true, false},
        {2.1, 62 * MB, true, true},  // 4 MB over the low, though under the last release's size
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        ASSERT_EQ(release.Checking(s.at), s.checking);
        if (!s.checking) continue;
        const bool due = release.Due(s.at, s.resident);
        EXPECT_EQ(due, s.due);
        if (due) release.Released(s.at == 0.3 ? 60 * MB : s.resident);
    }
}

#endif

}  // namespace
}  // namespace cubi::testing
