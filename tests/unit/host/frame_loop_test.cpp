// The frame loop against a scripted host and renderer: it presents only the frames that drew, a host's
// lost pixels force the next draw, it sleeps to the frame's slot between frames, and it stops when the
// host closes or the game quits. Opening an interactive run where there is no display.
#include "app/frame_loop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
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
    bool KeepPixelsAcrossPresent() override {
        ++keepAsks;
        return canKeepPixels;
    }

    bool open = true;
    bool canKeepPixels = false;
    int keepAsks = 0;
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
    bool RenderIfChanged(World& world) override {
        if (sees) sees(world);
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
    bool WantsTargetKeepingPixels() const override { return wantsKeptTarget; }
    // Takes `prepareTakes` of real time per step, for `prepareSteps` steps.
    bool PrepareAhead() override {
        if (prepareSteps == 0) return false;
        --prepareSteps;
        prepareCalls.push_back(Time::RealtimeSinceStartup());
        const double until = Time::RealtimeSinceStartup() + prepareTakes;
        while (Time::RealtimeSinceStartup() < until) {
        }
        return true;
    }
    bool targetKeepsPixels() const { return targetKeepsPixels_; }

    bool wantsKeptTarget = false;
    std::function<void(World&)> sees;  // what each frame asked to draw shows
    std::deque<bool> changes;
    int invalidatedDraws = 0;
    int prepareSteps = 0;
    double prepareTakes = 0;
    std::vector<double> prepareCalls;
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

// Scripts set a scene up when they start, on its first frame: a scene loaded at the end of a frame is
// not drawn until then, or a screen would flash its parts as built (hidden panels shown, no pictures).
class SetUpWhenStarted : public Behaviour {
  public:
    void Start() override { owner()->SetName("SetUp"); }
};

TEST_F(FrameLoopTest, ASceneIsDrawnOnlyOnceItsScriptsHaveStarted) {
    World& world = game().world();
    world.RegisterScene("Next", [](World& w) { w.Create("Built")->Add<SetUpWhenStarted>(); });
    FrameLoop loop(game(), host, renderer);
    std::vector<std::string> drawn;
    renderer.sees = [&](World& w) {
        drawn.push_back(w.activeScene() + (w.Find("Built") ? " unstarted" : ""));
    };
    renderer.changes = {true, true, true, true};
    ASSERT_TRUE(loop.Step());
    world.LoadScene("Next");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(loop.Step());
    const std::vector<std::string> want = {"Placeholder", "Next", "Next"};
    EXPECT_EQ(drawn, want);
    EXPECT_EQ(host.presents, 3) << "the frame that loaded the scene presents nothing";
}

// A preserved back buffer costs a GPU's swap a copy: the host is asked only by a renderer that gains.
TEST_F(FrameLoopTest, TheHostKeepsItsPixelsOnlyForARendererThatWantsIt) {
    const struct {
        bool wants, can, asked, keeps;
    } cases[] = {{false, true, false, false}, {true, false, true, false}, {true, true, true, true}};
    for (const auto& c : cases) {
        ScriptedHost h;
        ScriptedRenderer r;
        r.wantsKeptTarget = c.wants;
        h.canKeepPixels = c.can;
        FrameLoop loop(game(), h, r);
        EXPECT_EQ(h.keepAsks > 0, c.asked) << c.wants << c.can;
        EXPECT_EQ(r.targetKeepsPixels(), c.keeps) << c.wants << c.can;
    }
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

// Spare time before a slot goes to work that a later frame would stop for, and the sleep after it is
// that much shorter: the frames keep their slots.
TEST_F(FrameLoopTest, TimeToSpareBeforeASlotWorksAheadAndTheSleepShrinksByIt) {
    renderer.prepareSteps = 2;
    renderer.prepareTakes = 0.004;
    FrameLoop loop(game(), host, renderer);
    ASSERT_TRUE(loop.Step());
    EXPECT_TRUE(renderer.prepareCalls.empty()) << "the first frame's slot is now: nothing to spare";
    // The host's sleep does not wait, so each later slot lies ahead by a period more (50 Hz).
    for (int i = 1; i < 4; ++i) ASSERT_TRUE(loop.Step());
    EXPECT_EQ(renderer.prepareCalls.size(), 2u) << "one step a slot, until nothing is left";
    ASSERT_EQ(host.sleeps.size(), 4u);
    for (std::size_t i = 1; i <= 2; ++i)
        EXPECT_LE(host.sleeps[i],
                  static_cast<double>(i) / 50 - static_cast<double>(i) * renderer.prepareTakes + 1e-6)
            << i;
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

// The page is told of its first picture from shown(): not before a frame reached the screen.
TEST_F(FrameLoopTest, ShownOnlyOnceAFrameWasPresented) {
    FrameLoop loop(game(), host, renderer);
    host.open = false;
    EXPECT_FALSE(loop.Step());
    EXPECT_FALSE(loop.shown());
    host.open = true;
    ASSERT_TRUE(loop.Step());
    EXPECT_EQ(host.presents, 1);
    EXPECT_TRUE(loop.shown());
}

TEST(InteractiveRun, WithoutADisplayThereIsNoLoopAndTheReasonIsGiven) {
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    Options options;
    options.headless = true;
    options.scene = "Placeholder";
    options.prefs = ::testing::TempDir() + "/interactive_run_prefs.json";
    Game game(options);
    std::string error;
    ASSERT_TRUE(game.Start(error)) << error;
    const std::unique_ptr<InteractiveRun> run = OpenInteractive(game, error);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->host, nullptr);
    EXPECT_EQ(run->loop, nullptr);
    EXPECT_FALSE(error.empty());
    if (display) setenv("DISPLAY", saved.c_str(), 1);
}

}  // namespace
}  // namespace cubi
