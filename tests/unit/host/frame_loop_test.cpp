// The frame loop against a scripted host and renderer: it presents only the frames that drew, a host's
// lost pixels force the next draw, it sleeps to the frame's slot between frames, and it stops when the
// host closes or the game quits.
#include "app/frame_loop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/services/time.h"

namespace cubi {
namespace {

class ScriptedHost : public Host {
  public:
    bool PumpEvents(double wait) override {
        if (wait > 0) waits.push_back(wait);
        return open;
    }
    bool TakeInput() override { return false; }
    bool TakeExposed() override {
        const bool e = exposeNext;
        exposeNext = false;
        return e;
    }
    double refreshRate() const override { return 0; }
    float FrameDelta(double) override { return 1.0f / 60.0f; }
    bool PrepareGL() override { return true; }
    void Present() override { ++presents; }
    const std::string& failure() const override { return failure_; }
    void Sleep(double seconds) override { sleeps.push_back(seconds); }

    bool open = true;
    bool exposeNext = false;
    int presents = 0;
    std::vector<double> sleeps, waits;

  private:
    std::string failure_;
};

// Draws when told to, or when invalidated, as the real renderer's redraw-skip does.
class ScriptedRenderer : public RenderBackend {
  public:
    void Render(World&) override {}
    bool RenderIfChanged(World&) override {
        const bool changed = !changes.empty() && changes.front();
        if (!changes.empty()) changes.pop_front();
        const bool drew = changed || invalid_;
        invalidatedDraws += invalid_ && !changed;
        invalid_ = false;
        return drew;
    }
    int drawCalls() const override { return 0; }
    bool ReadPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }
    bool hasGL() const override { return false; }

    std::deque<bool> changes;
    int invalidatedDraws = 0;
};

class FrameLoopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        options.headless = true;
        options.scene = "Placeholder";
        options.prefs = ::testing::TempDir() + "/frame_loop_prefs.json";
        options.fps = 50;
        owned = std::make_unique<Game>(options);
        std::string error;
        ASSERT_TRUE(owned->Start(error)) << error;
    }

    Options options;
    std::unique_ptr<Game> owned;
    Game& game() { return *owned; }
    ScriptedHost host;
    ScriptedRenderer renderer;
};

TEST_F(FrameLoopTest, PresentsOnlyTheFramesThatDrew) {
    FrameLoop loop(game(), host, renderer);
    // The renderer starts invalid: the first frame always draws.
    renderer.changes = {false, false, true, false, true, false};
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(loop.Step());
    EXPECT_EQ(host.presents, 3);
}

TEST_F(FrameLoopTest, LostPixelsForceTheNextDraw) {
    FrameLoop loop(game(), host, renderer);
    renderer.changes = {false, false, false, false};
    ASSERT_TRUE(loop.Step());
    ASSERT_TRUE(loop.Step());
    EXPECT_EQ(host.presents, 1);
    host.exposeNext = true;
    ASSERT_TRUE(loop.Step());
    ASSERT_TRUE(loop.Step());
    EXPECT_EQ(host.presents, 2);
    EXPECT_EQ(renderer.invalidatedDraws, 2);  // the first frame and the exposed one
}

TEST_F(FrameLoopTest, SleepsToEachFramesSlot) {
    FrameLoop loop(game(), host, renderer);
    const double started = Time::RealtimeSinceStartup();
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(loop.Step());
    // The steps themselves take real time (more on a loaded machine), which comes off each sleep.
    const double spent = Time::RealtimeSinceStartup() - started;
    ASSERT_EQ(host.sleeps.size(), 5u);
    // The host's sleep does not wait, so the frames' slots run ahead on the 50 Hz grid: frame i is
    // asked to sleep until i periods after the first, less the time the steps took.
    EXPECT_EQ(host.sleeps[0], 0.0);
    for (std::size_t i = 1; i < host.sleeps.size(); ++i) {
        EXPECT_LE(host.sleeps[i], static_cast<double>(i) / 50 + 1e-6) << i;
        EXPECT_GE(host.sleeps[i], static_cast<double>(i) / 50 - spent - 1e-6) << i;
    }
    EXPECT_TRUE(host.waits.empty()) << "a busy loop must not go idle";
}

TEST_F(FrameLoopTest, StopsWhenTheHostClosesOrTheGameQuits) {
    FrameLoop loop(game(), host, renderer);
    ASSERT_TRUE(loop.Step());
    host.open = false;
    EXPECT_FALSE(loop.Step());
    host.open = true;
    ASSERT_TRUE(loop.Step());
    game().world().Quit();
    EXPECT_FALSE(loop.Step());
}

TEST_F(FrameLoopTest, TheHostRunsTheStepsUntilOneSaysStop) {
    FrameLoop loop(game(), host, renderer);
    int steps = 0;
    host.RunLoop([&] {
        ++steps;
        if (steps == 4) host.open = false;
        return loop.Step();
    });
    EXPECT_EQ(steps, 4);
}

}  // namespace
}  // namespace cubi
