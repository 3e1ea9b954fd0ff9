// The play input through the real frame step: taps and their hold-offs, drags and the dead zone, wheel
// and keys within their bounds, the two-finger pinch and one-finger touch, all fed between frames as a
// backend feeds them.
#include <memory>

#include "play/free_look_cam.h"
#include "play/protect_camera_from_wall_clip.h"
#include "play_test_support.h"

namespace cubi::test {
namespace {

constexpr Vector2 kCentre{640, 360};
constexpr Vector2 kEmpty{640, 150};  // below the shape, clear of every control

class PlayInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        w = std::make_unique<PlayWorld>(PlayWorld::Options{false});
        // The camera always looks at the pivot, so a box there sits under the screen's centre.
        tile = w->world.Create("MJ:1:2:3:4");
        tile->SetPosition(Find("Cameras/FreeLookCameraRig")->position());
        tile->AddCollider();
        w->UntilPlay();  // no board reports ready: play begins after the controller's fallback
        w->Frames(10);   // and input is held for another 0.1 s
        ASSERT_LE(w->play()->BusyTime, 0.0f);
    }
    void TearDown() override { w.reset(); }
    std::vector<std::string>& taps() { return w->recorder()->taps; }
    void Press(Vector2 p) {
        Input::FeedPointerPosition(p);
        Input::FeedPointerButton(0, true);
        w->Frames(1);
    }
    void Release() {
        Input::FeedPointerButton(0, false);
        w->Frames(1);
    }
    void MoveBy(Vector2 d, int frames) {
        for (int i = 0; i < frames; ++i) {
            pointer_ = pointer_ + d;
            Input::FeedPointerPosition(pointer_);
            w->Frames(1);
        }
    }
    void PressAndHold(Vector2 p) {
        pointer_ = p;
        Press(p);
    }

    std::unique_ptr<PlayWorld> w;
    Object* tile = nullptr;

  private:
    Vector2 pointer_;
};

TEST_F(PlayInputTest, PlayBeginsAfterTheFallbackWhenTheBoardNeverReportsReady) {
    EXPECT_EQ(w->recorder()->starts, std::vector<std::string>{"Start0 0"});
    EXPECT_GT(Time::time, 1.5f + 6.3f - kDt);
    EXPECT_EQ(w->play()->RunStep, play::PlayScript::kStepPlaying);
}

TEST_F(PlayInputTest, ATapSelectsOnReleaseAndHoldOffsDropPresses) {
    Press(kCentre);
    EXPECT_TRUE(taps().empty());  // it may still become a drag
    Release();
    EXPECT_EQ(taps(), std::vector<std::string>{"MJ:1:2:3:4"});  // the tile it went down on

    // Within 0.25 s of the release the next press is dropped, not deferred.
    w->Seconds(0.2f);
    w->Tap(kCentre);
    EXPECT_EQ(taps().size(), 1u);
    w->Seconds(0.3f);
    w->Tap(kCentre);
    EXPECT_EQ(taps().size(), 2u);

    // Either busy countdown of the board refuses taps.
    for (float* busy : {&MakeCube::BusyTime, &MakeCube::RepTime}) {
        w->Seconds(0.3f);
        *busy = 1.0f;
        w->Tap(kCentre);
        *busy = -0.01f;
    }
    EXPECT_EQ(taps().size(), 2u);

    // Empty space sends nothing.
    w->Seconds(0.3f);
    w->Tap(kEmpty);
    EXPECT_EQ(taps().size(), 2u);
}

TEST_F(PlayInputTest, APressOnAButtonBelongsToTheButtonNotToTheTileBehindIt) {
    // A wall of tile behind the whole view: every point of the screen would hit it.
    tile->SetLocalScale({200, 200, 1});
    const Vector2 hint = w->CentreOf("MenuPanel/Canvas/MenuPanel/LeftObject/HintButton");
    w->Tap(hint);
    EXPECT_TRUE(taps().empty());
    EXPECT_EQ(w->recorder()->hints, 1);
}

TEST_F(PlayInputTest, ADragTurnsTheViewAfterItsHoldOffAndWithinTheAxisWindow) {
    PressAndHold(kEmpty);  // empty space: nothing selected, the drag still turns
    MoveBy({10, 4}, 3);    // 1.0 and 0.4 axis units a frame, during the hold-off
    EXPECT_EQ(FreeLookCam::RotXVal, 0.0f);
    EXPECT_EQ(FreeLookCam::RotYVal, 0.0f);
    MoveBy({10, 4}, 10);
    EXPECT_FLOAT_EQ(FreeLookCam::RotXVal, 1.0f * 1.1f);
    EXPECT_FLOAT_EQ(FreeLookCam::RotYVal, 0.4f * 0.75f);
    MoveBy({80, 4}, 1);  // 8 axis units is out of the window: the turn stays as it was
    EXPECT_FLOAT_EQ(FreeLookCam::RotXVal, 1.1f);
    Release();
    EXPECT_EQ(FreeLookCam::RotXVal, 0.0f);
    EXPECT_TRUE(taps().empty());
}

TEST_F(PlayInputTest, AHeldDragIsAGrabThatStopsWithThePointerAndTakesNoTile) {
    // Starts on the tile, moves past the tap slop, then holds still: the view stops at once, and the
    // tile under the press is not taken on release.
    Object* rig = Find("Cameras/FreeLookCameraRig");
    PressAndHold(kCentre);
    w->Seconds(0.2f);
    MoveBy({20, 0}, 5);
    EXPECT_FLOAT_EQ(FreeLookCam::RotXVal, 2.0f * 1.1f);
    MoveBy({0, 0}, 1);
    EXPECT_EQ(FreeLookCam::RotXVal, 0.0f);
    EXPECT_EQ(FreeLookCam::RotYVal, 0.0f);
    // The eased turn settles; held still, the view then stays where it is.
    w->Seconds(1.0f);
    const Quaternion settled = rig->rotation();
    MoveBy({0, 0}, 30);
    EXPECT_LT(Quaternion::Angle(settled, rig->rotation()), 0.01f);
    Release();
    EXPECT_TRUE(taps().empty());

    // A press that wanders only a pixel or two is still a tap.
    w->Seconds(0.3f);
    PressAndHold(kCentre);
    MoveBy({1, 1}, 2);
    Release();
    EXPECT_EQ(taps(), std::vector<std::string>{"MJ:1:2:3:4"});
}

TEST_F(PlayInputTest, TheFirstTurningFrameHasAWiderDeadZoneAfterARelease) {
    // 0.14 axis units a frame: past the scene's first dead zone (0.12), inside the one after a release
    // (0.15), so the second drag turns one frame later than the first.
    auto firstTurningFrame = [&] {
        PressAndHold(kEmpty);
        int first = -1;
        for (int f = 0; f < 30 && first < 0; ++f) {
            MoveBy({1.4f, 0}, 1);
            if (FreeLookCam::RotXVal != 0) first = f;
        }
        EXPECT_NEAR(FreeLookCam::RotXVal, 0.14f * 1.1f, 1e-5f);
        Release();
        w->Seconds(0.3f);
        return first;
    };
    const int fresh = firstTurningFrame();
    const int afterRelease = firstTurningFrame();
    EXPECT_GT(fresh, 0);
    EXPECT_EQ(afterRelease, fresh + 1);
}

TEST_F(PlayInputTest, WheelAndKeysStepTheDistanceWithinTheirBounds) {
    struct Case {
        const char* what;
        float start;
        float wheel;
        Key key;
        float expected;
    };
    // A wheel notch is 1.75 (8 % of the 8..30 range), eased in, and stops at its bounds.
    const Case cases[] = {
        {"wheel in", 13.0f, 1, Key::None, 11.25f},
        {"wheel in near 8", 8.5f, 1, Key::None, 8.0f},
        {"wheel in at 8", 8.0f, 1, Key::None, 8.0f},
        {"wheel out", 12.0f, -1, Key::None, 13.75f},
        {"wheel out near 16", 15.0f, -1, Key::None, 16.0f},
        {"wheel out at 16", 16.0f, -1, Key::None, 16.0f},
        {"page up", 3.1f, 0, Key::PageUp, 2.75f},
        {"page up at 3", 3.0f, 0, Key::PageUp, 3.0f},
        {"page down", 29.9f, 0, Key::PageDown, 30.25f},
        {"page down at 30", 30.0f, 0, Key::PageDown, 30.0f},
    };
    float& distance = ProtectCameraFromWallClip::closestDistance1;
    for (const Case& c : cases) {
        distance = c.start;
        if (c.wheel != 0) Input::FeedScroll(c.wheel);
        if (c.key != Key::None) {
            Input::FeedKey(c.key, true);
            Input::FeedKey(c.key, false);
        }
        w->Frames(2);  // one step per press: the key's release frame does not step again
        if (c.wheel != 0) {
            // Eased: part of the way after the first frames, all of it within a fifth of a second.
            if (c.expected != c.start) {
                EXPECT_NE(distance, c.start) << c.what;
                EXPECT_NE(distance, c.expected) << c.what;
            }
            w->Seconds(0.2f);
        }
        EXPECT_FLOAT_EQ(distance, c.expected) << c.what;
    }
    // Two quick notches add up.
    distance = 13.0f;
    Input::FeedScroll(1);
    w->Frames(2);
    Input::FeedScroll(1);
    w->Seconds(0.3f);
    EXPECT_FLOAT_EQ(distance, 9.5f);
}

TEST_F(PlayInputTest, APinchAddsUpSmallChangesAndStepsWithinItsBounds) {
    float& distance = ProtectCameraFromWallClip::closestDistance1;
    distance = 17;
    Input::FeedTouch(0, TouchPhase::Began, {540, 360});
    Input::FeedTouch(1, TouchPhase::Began, {640, 360});
    w->Frames(1);
    EXPECT_TRUE(w->play()->input.ScrZoom);
    EXPECT_TRUE(taps().empty()) << "two fingers landing at once never select";

    auto spreadTo = [&](float x) {
        Input::FeedTouch(1, TouchPhase::Moved, {x, 360});
        w->Frames(1);
    };
    spreadTo(641.8f);  // 1.8 px: below the 1.85 px threshold
    EXPECT_FLOAT_EQ(distance, 17.0f);
    spreadTo(643.6f);  // 3.6 px against the kept reference: the whole change applies
    EXPECT_NEAR(distance, 17.0f - 0.02f * 3.6f, 1e-4f);
    spreadTo(543.6f);  // fingers together by 100 px: 2 units farther
    EXPECT_NEAR(distance, 17.0f - 0.072f + 2.0f, 1e-3f);

    // Apart only above 8, together only below 100; one large step may pass either bound.
    distance = 8.5f;
    spreadTo(843.6f);
    EXPECT_NEAR(distance, 2.5f, 1e-3f);
    spreadTo(943.6f);
    EXPECT_NEAR(distance, 2.5f, 1e-3f);
    distance = 100.0f;
    spreadTo(643.6f);
    EXPECT_FLOAT_EQ(distance, 100.0f);

    Input::FeedTouch(1, TouchPhase::Ended, {643.6f, 360});
    w->Frames(2);
    EXPECT_FALSE(w->play()->input.ScrZoom);
    EXPECT_TRUE(taps().empty());
}

TEST_F(PlayInputTest, OneFingerTapsAndDragsLikeThePointer) {
    Input::FeedTouch(0, TouchPhase::Began, kCentre);
    w->Frames(1);
    Input::FeedTouch(0, TouchPhase::Ended, kCentre);
    w->Frames(1);
    EXPECT_EQ(taps(), std::vector<std::string>{"MJ:1:2:3:4"});
    w->Seconds(0.3f);
    Input::FeedTouch(0, TouchPhase::Began, kCentre);
    w->Frames(1);
    w->Seconds(0.2f);
    Vector2 p = kCentre;
    for (int i = 0; i < 5; ++i) {
        p = p + Vector2{-20, 0};  // 2 axis units a frame to the left
        Input::FeedTouch(0, TouchPhase::Moved, p);
        w->Frames(1);
    }
    EXPECT_FLOAT_EQ(FreeLookCam::RotXVal, -2.0f * 1.1f);
    Input::FeedTouch(0, TouchPhase::Ended, p);
    w->Frames(1);
    EXPECT_EQ(FreeLookCam::RotXVal, 0.0f);
    EXPECT_EQ(taps().size(), 1u) << "the drag took no tile";
}

}  // namespace
}  // namespace cubi::test
