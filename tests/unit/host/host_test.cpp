// The host table and the offscreen host: names are unique, each kind opens or says why not, and the
// offscreen framebuffer follows the screen's size.
#include "platform/backends/host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>

#include "platform/backends/rasteriser_threads.h"
#include "platform/core/screen.h"

#ifdef CUBI_HAVE_BACKENDS
#include <GLES3/gl3.h>
#endif

namespace cubi {
namespace {

TEST(Hosts, TheTableNamesEachBackendOnce) {
    std::set<std::string> names;
    for (const HostBackend& b : HostBackends()) {
        // A null name must stop the test here, because the next lines build a std::string from it
        // and stream it into messages.
        ASSERT_NE(b.name, nullptr);
        ASSERT_NE(b.open, nullptr) << b.name;
        EXPECT_TRUE(names.insert(b.name).second) << b.name << " is listed twice";
    }
}

// With both display variables gone, opening a window has to give a null host and put a reason in
// error.
TEST(Hosts, AWindowWithoutADisplaySaysWhy) {
    const char* display = std::getenv("DISPLAY");
    // Copied before unsetenv, since the pointer getenv returned may no longer be valid once the
    // environment changes.
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::string error;
    EXPECT_EQ(OpenHost(HostKind::Window, {}, error), nullptr);
    EXPECT_FALSE(error.empty());
    // Restored only if it was set, so an unset variable does not come back as an empty one.
    if (display) setenv("DISPLAY", saved.c_str(), 1);
}

TEST(Hosts, TheSoftwareRasteriserGetsAFewThreadsAndNeverMoreThanTheCores) {
    // Zero cores stands for an unknown count, which hardware_concurrency may report, and still
    // gives one thread. From there the count follows the cores up to the cap, so 64 cores give
    // kMostRasteriserThreads.
    const struct {
        int cores, threads;
    } cases[] = {{0, 1},
                 {1, 1},
                 {2, 2},
                 {kMostRasteriserThreads, kMostRasteriserThreads},
                 {64, kMostRasteriserThreads}};
    for (const auto& c : cases) EXPECT_EQ(RasteriserThreadsFor(c.cores), c.threads) << c.cores << " cores";

    const char* before = std::getenv("LP_NUM_THREADS");
    const std::string saved = before ? before : "";
    // Cleared so that the call has to choose a count itself instead of keeping an inherited one.
    unsetenv("LP_NUM_THREADS");
    LimitRasteriserThreads();
    const char* chosen = std::getenv("LP_NUM_THREADS");
    ASSERT_NE(chosen, nullptr);
    const int threads = std::atoi(chosen);
    EXPECT_GE(threads, 1);
    EXPECT_LE(threads, kMostRasteriserThreads);
    // hardware_concurrency may return 0, so the bound is raised to 1 to agree with the minimum
    // checked above.
    EXPECT_LE(threads, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    // A count set by the player is kept.
    setenv("LP_NUM_THREADS", "11", 1);
    LimitRasteriserThreads();
    EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "11");
    // The environment belongs to the whole process, so it is put back for later tests, including
    // the case of no variable.
    if (before)
        setenv("LP_NUM_THREADS", saved.c_str(), 1);
    else
        unsetenv("LP_NUM_THREADS");
}

#ifdef CUBI_HAVE_BACKENDS
TEST(Hosts, TheOffscreenFramebufferFollowsTheScreen) {
    Screen::width = 64;
    Screen::height = 32;
    HostConfig config;
    config.width = Screen::width;
    config.height = Screen::height;
    std::string error;
    auto host = OpenHost(HostKind::Offscreen, config, error);
    // A machine without offscreen GL skips the test and shows the reason, rather than failing.
    if (!host) GTEST_SKIP() << "no offscreen GL here: " << error;
    EXPECT_TRUE(host->PumpEvents(0));
    EXPECT_FALSE(host->TakeInput());
    // The first size equals the one the host was opened with; the next ones grow and then shrink
    // it, so a framebuffer that only ever grows would be caught.
    for (auto [w, h] : {std::pair{64, 32}, std::pair{200, 120}, std::pair{64, 32}}) {
        Screen::width = w;
        Screen::height = h;
        ASSERT_TRUE(host->PrepareGL()) << host->failure();
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        // GL_VIEWPORT yields x, y, width, height, so the size is in elements 2 and 3.
        EXPECT_EQ(viewport[2], w);
        EXPECT_EQ(viewport[3], h);
        GLint fb = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fb);
        EXPECT_NE(fb, 0) << "the offscreen framebuffer is bound, not the default one";
    }
    // Screen's size is static and outlives this test, so the loop's last 64 by 32 must not remain.
    Screen::width = 1280;
    Screen::height = 720;
}
#else
TEST(Hosts, ABuildWithoutGLHasNoOffscreenHost) {
    std::string error;
    EXPECT_EQ(OpenHost(HostKind::Offscreen, {}, error), nullptr);
    EXPECT_EQ(error, "this build has no offscreen backend");
}
#endif

}  // namespace
}  // namespace cubi
