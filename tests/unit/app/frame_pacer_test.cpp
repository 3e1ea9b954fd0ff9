// The window loop's pacing: frame slots, rate caps, recovery from stalls and the idle switch, driven
// with made-up times.
#include "app/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace cubi {
namespace {

// Runs frames that take `work` seconds each for `seconds`, sleeping as told; returns frame starts.
std::vector<double> RunFrames(FramePacer& pacer, double seconds, double work = 0.001, double start = 10) {
    std::vector<double> starts;
    double now = start;
    while (now < start + seconds) {
        now += pacer.SleepBeforeFrame(now);
        starts.push_back(now);
        now += work;
        pacer.FrameDone(now, true, false);
    }
    return starts;
}

TEST(FramePacer, FramesKeepToTheRateTheLowestCapSets) {
    struct Case {
        int fps;
        double display, scene;
        double expectHz;
    } cases[] = {
        {60, 0, 0, 60},   {30, 0, 0, 30},   {1000, 0, 0, 1000}, {1, 0, 0, 1},
        {144, 60, 0, 60}, {60, 144, 0, 60}, {60, 0, 24, 24},    {60, 50, 24, 24},
        {60, 30, 45, 30}, {0, 0, 0, 1},     {5000, 0, 0, 1000},  // out-of-range rates are clamped
    };
    for (const Case& c : cases) {
        FramePacer pacer(c.fps);
        pacer.SetDisplayRate(c.display);
        pacer.SetSceneRate(c.scene);
        EXPECT_DOUBLE_EQ(pacer.period(), 1.0 / c.expectHz) << c.fps << " " << c.display << " " << c.scene;
        std::vector<double> starts = RunFrames(pacer, 2.0, 0.0001);
        const double hz = static_cast<double>(starts.size()) / 2.0;
        EXPECT_NEAR(hz, c.expectHz, 1.0) << c.fps << " " << c.display << " " << c.scene;
        for (std::size_t i = 1; i < starts.size(); ++i)
            ASSERT_GE(starts[i] - starts[i - 1], pacer.period() * 0.999) << "frame " << i;
    }
}

TEST(FramePacer, SlowFramesRunBackToBackWithoutSleeping) {
    FramePacer pacer(60);
    std::vector<double> starts = RunFrames(pacer, 1.0, 0.025);
    ASSERT_GT(starts.size(), 30u);
    for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], 0.025, 1e-9);
}

TEST(FramePacer, AStallRestartsTheGridInsteadOfRushingToCatchUp) {
    FramePacer pacer(60);
    const double p = pacer.period();
    RunFrames(pacer, 0.5);
    double now = pacer.SleepBeforeFrame(20.0) + 20.0;  // half a minute away: a breakpoint, a drag
    EXPECT_DOUBLE_EQ(now, 20.0);
    pacer.FrameDone(now, true, false);
    // The next frames come a period apart, not all at once.
    for (int i = 1; i <= 5; ++i) {
        double t = now + 0.001;
        now = t + pacer.SleepBeforeFrame(t);
        EXPECT_NEAR(now, 20.0 + i * p, 1e-9);
    }
    // Late by less than a period: the grid holds, so the rate stays right on average.
    double late = now + p + p * 0.5;
    EXPECT_DOUBLE_EQ(pacer.SleepBeforeFrame(late), 0.0);
    EXPECT_NEAR(pacer.SleepBeforeFrame(late + 0.001), now + 2 * p - late - 0.001, 1e-9);
}

TEST(FramePacer, GoesIdleWhenNothingChangesAndWakesOnInputOrANewPicture) {
    FramePacer pacer(60);
    EXPECT_FALSE(pacer.idle(0)) << "before the first frame";
    double now = 5;
    now += pacer.SleepBeforeFrame(now);
    pacer.FrameDone(now, true, false);
    const double drawnAt = now;
    // Frames that change nothing keep the loop awake only for the quiet time.
    while (now < drawnAt + 1.0) {
        EXPECT_EQ(pacer.idle(now), now - drawnAt >= FramePacer::kIdleAfter) << now - drawnAt;
        now += 0.001;
        now += pacer.SleepBeforeFrame(now);
        pacer.FrameDone(now, false, false);
    }
    EXPECT_TRUE(pacer.idle(now));
    pacer.FrameDone(now, false, true);  // a pointer move
    EXPECT_FALSE(pacer.idle(now + 0.01));
    EXPECT_TRUE(pacer.idle(now + FramePacer::kIdleAfter));
    pacer.FrameDone(now + 1, true, false);  // the clock label changed
    EXPECT_FALSE(pacer.idle(now + 1.01));
}

TEST(FramePacer, InputLiftsASlowScenesCapForASecond) {
    FramePacer pacer(60);
    pacer.SetSceneRate(10);
    RunFrames(pacer, 1.0);
    ASSERT_DOUBLE_EQ(pacer.period(), 0.1);
    double now = 11.0;
    now += pacer.SleepBeforeFrame(now);
    pacer.FrameDone(now + 0.001, true, true);  // a press, a tenth of a second before the next slot
    const double pressedAt = now + 0.001;
    double t = pressedAt + 0.002;
    EXPECT_DOUBLE_EQ(pacer.SleepBeforeFrame(t), 0.0) << "the frame after a press does not wait out the slot";
    pacer.FrameDone(t, true, false);
    std::vector<double> starts = RunFrames(pacer, FramePacer::kInputFullRate - 0.1, 0.001, t + 0.001);
    for (std::size_t i = 1; i < starts.size(); ++i)
        ASSERT_NEAR(starts[i] - starts[i - 1], 1.0 / 60, 1e-9) << "frame " << i;
    starts = RunFrames(pacer, 1.0, 0.001, pressedAt + FramePacer::kInputFullRate + 0.05);
    for (std::size_t i = 2; i < starts.size(); ++i)
        ASSERT_NEAR(starts[i] - starts[i - 1], 0.1, 1e-9) << "back to the scene's rate, frame " << i;
}

TEST(FramePacer, IdleWaitRunsTimersOftenEnoughAndRespectsASlowScene) {
    FramePacer pacer(60);
    // Below the window's 0.1 s cap on a time step, so idle frames lose no game time.
    EXPECT_LT(pacer.idleWait(), 0.1);
    EXPECT_GE(pacer.idleWait(), pacer.period());
    pacer.SetSceneRate(4);
    EXPECT_DOUBLE_EQ(pacer.idleWait(), 0.25);
}

}  // namespace
}  // namespace cubi
