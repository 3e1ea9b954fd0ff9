// The play controller: start-up from the selection state, the step machine against the board, the
// timer, the buttons' refusal rules, the zoom buttons, the record rule on clearing, the final dialog and
// the heads-up display's layout on screens from 4:3 to 21:9.
#include <memory>

#include "frontend/menu_script.h"
#include "frontend/start_script.h"
#include "play/free_look_cam.h"
#include "play/protect_camera_from_wall_clip.h"
#include "play_test_support.h"

namespace cubi::test {
namespace {

// Drives the play scene frame by frame and checks what the controller shows, stores and sends. A
// test builds a world, may write a selection into the menu's statics, then runs frames; play
// begins once the board reports ready or a fallback time has passed. Where the board's own
// behaviour does not matter, a recorder takes its place and the test raises MakeCube::FinalFlag by
// hand to report the level cleared. Selection, allowances and camera distance are statics that
// outlive a world, so the order of building, selecting and running matters.
constexpr const char* kTop = "MenuPanel/Canvas/MenuPanel/TopObject/";
constexpr const char* kLeft = "MenuPanel/Canvas/MenuPanel/LeftObject/";

// Call it after the world is built, because building runs ResetGameStatics, and before the first
// frame, because the controller reads the selection there.
void Select(bool newVer, int theme, int level) {
    MenuScript::SelNewVer = newVer;
    MenuScript::SelThemes = theme;
    MenuScript::SelLevel[theme] = level;
}

// With the recorder in place nothing reports the board ready, so play begins only after the
// controller's fallback.
std::unique_ptr<PlayWorld> NoBoardWorld() {
    return std::make_unique<PlayWorld>(PlayWorld::Options{false});
}

TEST(PlayController, StartUpReadsTheSelectionAndSetsAllowancesAndCamera) {
    struct Case {
        bool newVer;
        int theme, level;
        int number, hints, reshuffles;
        float distance;
    };
    // The shown number is the index plus the theme's first number: theme 1 starts at 71, so index
    // 29 gives 100 and index 30 gives 101. That pair also straddles the allowances, which fall
    // from 5 hints and 3 reshuffles to 1 and 1 after level 100. Theme 10 counts from 1 again, 11
    // starts at 211 and 12 at 421, so its index 7 gives 428.
    const Case cases[] = {
        {false, 0, 0, 1, 5, 3, 17},   {false, 1, 29, 100, 5, 3, 18}, {false, 1, 30, 101, 1, 1, 18},
        {false, 2, 0, 141, 1, 1, 19}, {true, 10, 99, 100, 5, 3, 19}, {true, 10, 100, 101, 1, 1, 19},
        {true, 11, 0, 211, 1, 1, 19}, {true, 12, 7, 428, 1, 1, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "theme " << c.theme << " index " << c.level);
        auto w = NoBoardWorld();
        Select(c.newVer, c.theme, c.level);
        w->Frames(1);
        EXPECT_EQ(w->recorder()->starts, std::vector<std::string>{"Start" + std::to_string(c.theme) + " " +
                                                                  std::to_string(c.level)});
        EXPECT_EQ(w->LabelText(std::string(kTop) + "LevelText"), std::to_string(c.number));
        EXPECT_EQ(PlayScript::HintCount, c.hints);
        EXPECT_EQ(PlayScript::ReshuffleCount, c.reshuffles);
        EXPECT_EQ(w->LabelText(std::string(kLeft) + "HintButton/Text"), std::to_string(c.hints));
        EXPECT_EQ(ProtectCameraFromWallClip::closestDistance1, c.distance);
        EXPECT_EQ(FreeLookCam::RotYVal, -5.0f);
        EXPECT_TRUE(StartScript::BannerViewCloseFlag);
        EXPECT_FALSE(Find("MenuPanel/Canvas/FinalPanel")) << "the final dialog starts hidden";
    }
}

TEST(PlayController, PlayAndTheTimerBeginWhenTheBoardIsReady) {
    PlayWorld w;
    Select(true, 10, 0);
    ASSERT_TRUE(w.FramesUntil([] { return MakeCube::StartFlag; }, 10.0f));
    EXPECT_GT(Time::time, 4.5f) << "the board is ready after its build and flight, not at the fallback";
    // The fallback would begin play at about 1.5 + 6.3 = 7.8 s, so a start before that must come
    // from the board.
    EXPECT_LT(Time::time, 1.5f + 6.3f);
    w.Frames(1);  // at most a frame later, whichever of the two runs first
    EXPECT_TRUE(w.play()->StartRunFlag);
    EXPECT_EQ(w.LabelText(std::string(kTop) + "TimeText"), "00:00");
    w.Seconds(5.0f);
    EXPECT_EQ(w.LabelText(std::string(kTop) + "TimeText"), "00:05");
    EXPECT_EQ(w.LabelText(std::string(kTop) + "TilesText"), "84");
    EXPECT_EQ(w.LabelText(std::string(kTop) + "BestText"), "");

    // The shown time stops just under 100 minutes.
    play::PlayScript* p = w.play();
    // Moving the start back fakes a long run: 5999.4 s is 99 min 59.4 s and shows whole seconds,
    // while 6100 s would read 101:40 without the cap.
    p->StartRunTime = play::PlayScript::Clock() - 5999.4f;
    w.Frames(1);
    EXPECT_EQ(w.LabelText(std::string(kTop) + "TimeText"), "99:59");
    p->StartRunTime = play::PlayScript::Clock() - 6100.0f;
    w.Frames(1);
    EXPECT_EQ(w.LabelText(std::string(kTop) + "TimeText"), "99:59");
}

TEST(PlayController, PlayButtonsActOnlyDuringPlayAndExitAndAgainAnyTimeButNotInHalfASecond) {
    auto w = NoBoardWorld();
    w->Frames(1);
    LogCapture log;
    const Vector2 hint = w->CentreOf(std::string(kLeft) + "HintButton");
    const Vector2 exit = w->CentreOf("MenuPanel/Canvas/MenuPanel/ExitButton");
    w->Tap(exit);  // within the first half second of the scene
    EXPECT_FALSE(StartScript::InterstitialShowFlag);
    w->Seconds(0.5f);
    w->Tap(hint);  // before play begins
    EXPECT_EQ(w->recorder()->hints, 0);

    w->UntilPlay();
    w->Tap(hint);
    EXPECT_EQ(w->recorder()->hints, 1);
    w->Tap(hint);  // within 0.5 s of the last press
    // Exit may act outside play, but it shares the hold-off that the hint press started.
    w->Tap(exit);
    EXPECT_EQ(w->recorder()->hints, 1);
    EXPECT_FALSE(StartScript::InterstitialShowFlag);
    w->Seconds(0.5f);
    w->Tap(w->CentreOf(std::string(kLeft) + "ReshuffleButton"));
    EXPECT_EQ(w->recorder()->reshuffles, 1);

    // Exit: the selection screen does not exist in this build, so the load is refused with an error.
    w->Seconds(0.5f);
    w->Tap(exit);
    EXPECT_TRUE(StartScript::InterstitialShowFlag);
    EXPECT_EQ(
        log.Count("error: Scene 'LevelSingle' couldn't be loaded because it has not been added to the build"),
        1);
    EXPECT_EQ(w->world.activeScene(), "MainGame");
    EXPECT_NE(w->play(), nullptr);
}

TEST(PlayController, AZoomPressMovesTheSameAtEveryFrameRateAndStopsAtItsBounds) {
    float& distance = ProtectCameraFromWallClip::closestDistance1;
    float at60 = 0;
    for (float rate : {60.0f, 30.0f, 120.0f, 144.0f}) {
        SCOPED_TRACE(::testing::Message() << rate << " Hz");
        auto w = NoBoardWorld();
        w->dt = 1.0f / rate;
        w->UntilPlay();
        const Vector2 in = w->CentreOf("MenuPanel/Canvas/MenuPanel/RightObject/ZoomInButton");
        const float start = distance;
        w->Tap(in);
        w->Seconds(0.6f);
        const float moved = start - distance;
        // 60 Hz has to stay first in the list, since the other rates are compared with its travel;
        // until it has run, at60 is 0.
        if (rate == 60.0f) {
            at60 = moved;
            EXPECT_NEAR(moved, 6.0f, 0.05f);  // 0.2 a frame for half a second
        }
        EXPECT_NEAR(moved, at60, 0.02f * at60);
    }

    auto w = NoBoardWorld();
    w->dt = 1.0f / 30.0f;  // the coarsest steps come closest to overshooting
    w->UntilPlay();
    const Vector2 in = w->CentreOf("MenuPanel/Canvas/MenuPanel/RightObject/ZoomInButton");
    const Vector2 out = w->CentreOf("MenuPanel/Canvas/MenuPanel/RightObject/ZoomOutButton");
    // More presses than the way needs: at 6 units each, 17 goes to 11 and then meets the bound at
    // 8, and the last two must not pass it.
    for (int i = 0; i < 4; ++i) {
        w->Tap(in);
        w->Seconds(0.6f);
    }
    EXPECT_FLOAT_EQ(distance, 8.0f);
    for (int i = 0; i < 6; ++i) {
        w->Tap(out);
        w->Seconds(0.6f);
    }
    EXPECT_FLOAT_EQ(distance, 30.0f);
    EXPECT_EQ(w->world.activeScene(), "MainGame");
}

// Plays a level for about the given seconds and lets the board report it cleared; returns the time the
// controller recorded. The recorder board never resets the flag, so the next start must.
float ClearAfter(PlayWorld& w, float seconds) {
    MakeCube::FinalFlag = false;
    w.UntilPlay();
    w.Seconds(seconds);
    MakeCube::FinalFlag = true;
    // Stage 1 lasts while the closing effect plays; waiting for 2 means the record is stored and
    // the final dialog is open on return, which callers rely on.
    EXPECT_TRUE(w.FramesUntil([&] { return w.play()->GameOverType == 2; }, 3.0f));
    return w.play()->CurrentRunTime;
}

TEST(PlayController, ClearingStoresTheRecordByTheRecordRule) {
    struct Case {
        const char* what;
        int theme, level;
        const char* timeKey;
        const char* countKey;
        float storedBest;
        int storedCount;  // -1: no keys stored
        float runSeconds;
        float expectedBest;  // -1: no key
        int expectedCount;
        const char* bestLabelBefore;
        const char* bestLabelAfter;
    };
    // Theme 10 stores under the keys of themes 0 and 1: index 5 goes to 0_5, while 75 loses 70 and
    // goes to 1_5. Themes 11 and 12 keep their own index. The 4.8 s clear stores nothing. A stored
    // best under 2 s counts as none, so 60 replaces 1.5 although it is slower. A slower clear
    // still raises the count, from 3 to 4, and at 999999 the count stays put while the best time
    // can still improve.
    const Case cases[] = {
        {"under 5 s", 10, 75, "RecordTime1_5", "RecordCount1_5", 0, -1, 4.8f, -1, -1, "", ""},
        {"first clear", 10, 75, "RecordTime1_5", "RecordCount1_5", 0, -1, 8, 8, 1, "", ""},
        {"slower", 11, 75, "RecordTime11_75", "RecordCount11_75", 100, 3, 120, 100, 4, "01:40", "02:00"},
        {"stored best under 2 s", 10, 5, "RecordTime0_5", "RecordCount0_5", 1.5f, 7, 60, 60, 8, "", ""},
        {"count at its cap", 12, 0, "RecordTime12_0", "RecordCount12_0", 100, 999999, 50, 50, 999999, "01:40",
         "00:50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = NoBoardWorld();
        Select(c.theme >= 10, c.theme, c.level);
        // Stored before the first frame, in which the controller reads the best time for its
        // label.
        if (c.storedCount >= 0) {
            Prefs::SetFloat(c.timeKey, c.storedBest);
            Prefs::SetInt(c.countKey, c.storedCount);
        }
        w->Frames(1);
        EXPECT_EQ(w->LabelText(std::string(kTop) + "BestText"), c.bestLabelBefore);
        const float t = ClearAfter(*w, c.runSeconds);
        EXPECT_NEAR(t, c.runSeconds, 2 * kDt);
        if (c.expectedBest < 0) {
            EXPECT_FALSE(Prefs::HasKey(c.timeKey));
            EXPECT_FALSE(Prefs::HasKey(c.countKey));
        } else {
            // A new best is compared with the time the controller recorded, not the round figure
            // asked for, because the two may differ by up to two frames, far more than 1e-4.
            EXPECT_NEAR(Prefs::GetFloat(c.timeKey), c.expectedBest == c.runSeconds ? t : c.expectedBest,
                        1e-4f);
            EXPECT_EQ(Prefs::GetInt(c.countKey), c.expectedCount);
        }
        EXPECT_EQ(w->LabelText(std::string(kTop) + "BestText"), c.bestLabelAfter);
        EXPECT_TRUE(StartScript::BannerViewReloadFlag);
    }
}

TEST(PlayController, TheFinalDialogOpensAfterTheEffectAndAgainPlaysTheLevelAgain) {
    auto w = NoBoardWorld();
    Select(true, 10, 75);
    w->Frames(1);
    MakeCube::FinalFlag = false;
    w->UntilPlay();
    w->Seconds(9.0f);
    MakeCube::FinalFlag = true;
    w->Frames(2);
    play::PlayScript* p = w->play();
    EXPECT_EQ(p->GameOverType, 1);
    Object* fx = p->SeledExpFinal.get();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->name(), "Eff_Heal_1_loop(Clone)");
    EXPECT_EQ(fx->parent(), Find("Cameras/FreeLookCameraRig/Pivot/MainCamera"));
    EXPECT_EQ(fx->localPosition(), Vector3(0, 0, 6));
    // Together with the next wait this brackets the delay: the dialog is still closed about 1.1 s
    // after the effect began and open by about 1.3 s.
    w->Seconds(1.1f);
    EXPECT_FALSE(Find("MenuPanel/Canvas/FinalPanel"));
    w->Seconds(0.2f);
    ASSERT_TRUE(Find("MenuPanel/Canvas/FinalPanel"));
    EXPECT_EQ(w->LabelText("MenuPanel/Canvas/FinalPanel/TimeText"), "00:09");
    // The first clear is the best time: shown beside this time, with the badge.
    EXPECT_EQ(w->LabelText("MenuPanel/Canvas/FinalPanel/BestTimeText"), "00:09");
    EXPECT_TRUE(Find("MenuPanel/Canvas/FinalPanel/RecordBadge"));
    w->Tap(w->CentreOf(std::string(kLeft) + "HintButton"));  // play-only buttons refuse once cleared
    EXPECT_EQ(w->recorder()->hints, 0);
    // Lets the half-second hold-off between presses run out, so that Again is accepted.
    w->Seconds(0.6f);
    const float firstBest = Prefs::GetFloat("RecordTime1_5");
    // Again destroys this object and p with it; the reference then reads false, and later lines
    // must ask w->play() for the new controller.
    const ObjectRef firstController = &p->gameObject();

    // Again: the same level from the start, one more completion, slower, so the best time stays.
    StartScript::InterstitialShowFlag = false;
    w->Tap(w->CentreOf("MenuPanel/Canvas/FinalPanel/AgainButton"));
    w->Frames(1);
    EXPECT_TRUE(StartScript::InterstitialShowFlag);
    EXPECT_FALSE(firstController) << "the scene was loaded afresh";
    EXPECT_FALSE(w->play()->StartRunFlag);
    EXPECT_EQ(w->LabelText(std::string(kTop) + "BestText"), "00:09");
    ClearAfter(*w, 12.0f);
    EXPECT_EQ(Prefs::GetFloat("RecordTime1_5"), firstBest);
    EXPECT_EQ(Prefs::GetInt("RecordCount1_5"), 2);
    EXPECT_EQ(w->LabelText("MenuPanel/Canvas/FinalPanel/TimeText"), "00:12");
    EXPECT_EQ(w->LabelText("MenuPanel/Canvas/FinalPanel/BestTimeText"), "00:09");
    EXPECT_FALSE(Find("MenuPanel/Canvas/FinalPanel/RecordBadge")) << "a slower run sets no record";
}

TEST(PlayController, TheFinalFountainRunsOutSoTheDialogComesToRest) {
    auto w = NoBoardWorld();
    Select(true, 10, 75);
    w->Frames(1);
    MakeCube::FinalFlag = false;
    w->UntilPlay();
    w->Seconds(1.0f);
    MakeCube::FinalFlag = true;
    w->Frames(2);
    // Held as a reference that turns false on destruction, since the effect is gone before the
    // test ends.
    const ObjectRef fx = w->play()->SeledExpFinal.get();
    ASSERT_TRUE(fx);
    // The waits add up from the clear: at about 4 s the fountain still emits, at 4.6 s it has
    // stopped but its last stars still fly, and at 6.3 s the object is gone.
    w->Seconds(4.0f);
    ASSERT_TRUE(Find("MenuPanel/Canvas/FinalPanel"));
    ASSERT_TRUE(fx);
    EXPECT_TRUE(fx->particles->isPlaying) << "still streaming behind the freshly opened dialog";
    w->Seconds(0.6f);
    ASSERT_TRUE(fx);
    EXPECT_FALSE(fx->particles->isPlaying);
    EXPECT_FALSE(fx->particles->particles.empty()) << "the stars in flight finish rather than vanish";
    w->Seconds(1.7f);
    EXPECT_FALSE(fx) << "gone with its last star, so nothing moves behind the dialog";
    EXPECT_TRUE(Find("MenuPanel/Canvas/FinalPanel"));
}

TEST(PlayController, TheHintButtonGreysOutWithTheLastHint) {
    // The real board is used because the recorder only counts hint messages and leaves the
    // allowance alone.
    PlayWorld w;
    Select(true, 10, 0);
    w.UntilPlay();
    const Vector2 hint = w.CentreOf(std::string(kLeft) + "HintButton");
    // This level allows 5 hints, so i is what each of the five presses should leave: 4 down to 0,
    // where the label goes blank instead of showing 0.
    for (int i = 4; i >= 0; --i) {
        w.Seconds(0.6f);
        w.Tap(hint);
        EXPECT_EQ(PlayScript::HintCount, i);
        EXPECT_EQ(w.LabelText(std::string(kLeft) + "HintButton/Text"), i > 0 ? std::to_string(i) : "");
    }
    EXPECT_FALSE(ButtonOfPath(w, std::string(kLeft) + "HintButton")->interactable);
    EXPECT_TRUE(ButtonOfPath(w, std::string(kLeft) + "ReshuffleButton")->interactable);
    EXPECT_EQ(w.LabelText(std::string(kLeft) + "ReshuffleButton/Text"), "3");
}

}  // namespace
}  // namespace cubi::test
