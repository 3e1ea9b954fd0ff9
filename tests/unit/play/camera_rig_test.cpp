// The orbit rig: turn and tilt per frame from the two input statics, the easing, the distance step with
// its clamping and obstacle pull-in, target following, and the timed camera steps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/services/time.h"
#include "play/camera_proc.h"
#include "play/free_look_cam.h"
#include "play/protect_camera_from_wall_clip.h"
#include "play_test_support.h"

namespace cubi::test {
namespace {

struct Rig {
    explicit Rig(float cameraDistance = 2.0f, float smoothing = 0.0f) {
        PrepareServices(1280, 720);
        rig = world.Create("FreeLookCameraRig");
        pivot = world.Create("Pivot", rig);
        cam = world.Create("MainCamera", pivot);
        cam->AddCamera();
        cam->SetLocalPosition({0, 0, -cameraDistance});
        look = rig->Add<FreeLookCam>();
        look->m_TurnSmoothing = smoothing;
        clip = rig->Add<ProtectCameraFromWallClip>();
    }
    ~Rig() { world.ClearAll(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(kDt);
    }
    World world;
    Object *rig, *pivot, *cam;
    FreeLookCam* look;
    ProtectCameraFromWallClip* clip;
};

TEST(FreeLookCam, TurnsAndTiltsByTheInputTimesTheTurnSpeed) {
    struct Case {
        float rotX, rotY;
        bool autoReturn;
        int frames;
        float look, tilt;
    };
    const Case cases[] = {
        {-0.35f, 0, false, 100, -52.5f, 0},  // -0.525 degrees a frame, for ever
        {0, -10, false, 4, 0, 60},           // 15 degrees a frame ...
        {0, -10, false, 5, 0, 75},           // ... up to the largest tilt in 5 frames
        {0, -10, false, 50, 0, 75},          // and held there
        {0, 10, false, 50, 0, -45},          // the other way down to -m_TiltMin
        {0, -10, true, 1, 0, 75},            // auto-return: the value is the target itself
        {0, 0.5f, true, 3, 0, -22.5f},
        {0, -5, false, 10, 0, 75},  // the play scene's start: 7.5 degrees a frame
    };
    for (const Case& c : cases) {
        Rig r;
        r.look->m_VerticalAutoReturn = c.autoReturn;
        FreeLookCam::RotXVal = c.rotX;
        FreeLookCam::RotYVal = c.rotY;
        r.Frames(c.frames);
        SCOPED_TRACE(::testing::Message() << c.rotX << " " << c.rotY << " x" << c.frames);
        EXPECT_NEAR(r.look->m_LookAngle, c.look, 1e-3f);
        EXPECT_NEAR(r.look->m_TiltAngle, c.tilt, 1e-3f);
        // Without smoothing the rotations are their targets: yaw on the rig, tilt on the pivot.
        EXPECT_LT(Quaternion::Angle(r.rig->localRotation(), Quaternion::Euler(0, c.look, 0)), 0.01f);
        EXPECT_LT(Quaternion::Angle(r.pivot->localRotation(), Quaternion::Euler(c.tilt, 0, 0)), 0.01f);
    }
}

TEST(FreeLookCam, EasesTowardsTheTargetsAndStopsWhilePaused) {
    Rig r(2.0f, 6.0f);
    FreeLookCam::RotYVal = -10;
    r.Frames(5);  // the tilt target is 75 by now; the pivot has moved 1 - 0.9^5 of the way
    const float angle = Quaternion::Angle(r.pivot->localRotation(), Quaternion::Identity());
    EXPECT_GT(angle, 10.0f);
    EXPECT_LT(angle, 60.0f);
    FreeLookCam::RotYVal = 0;
    const float before = Quaternion::Angle(r.pivot->localRotation(), Quaternion::Euler(75, 0, 0));
    r.Frames(1);  // one frame closes a tenth (6 x 1/60) of the remaining turn
    EXPECT_NEAR(Quaternion::Angle(r.pivot->localRotation(), Quaternion::Euler(75, 0, 0)), before * 0.9f,
                0.05f);

    Time::timeScale = 0;
    FreeLookCam::RotXVal = 3;
    const Quaternion frozen = r.pivot->localRotation();
    r.Frames(10);
    EXPECT_EQ(r.look->m_LookAngle, 0.0f);
    EXPECT_EQ(r.pivot->localRotation(), frozen);
}

TEST(ProtectCameraFromWallClip, TheZoomDistanceIsTheCameraDistanceInTheSameFrame) {
    Rig r(2.0f);
    ProtectCameraFromWallClip::closestDistance1 = 17;
    r.Frames(1);
    EXPECT_EQ(r.clip->m_OriginalDist, 2.0f);
    EXPECT_EQ(r.cam->localPosition(), Vector3(0, 0, -17));
    for (float zoom : {16.8f, 17.0f, 8.4f, 30.0f, 3.0f}) {  // steps as the inputs write them, and jumps
        ProtectCameraFromWallClip::closestDistance1 = zoom;
        r.Frames(1);
        EXPECT_EQ(r.cam->localPosition(), Vector3(0, 0, -zoom)) << zoom;
    }
}

TEST(ProtectCameraFromWallClip, AnObstaclePullsTheCameraInButNotPastTheLowerBound) {
    struct Case {
        const char* what;
        float lowerBound;
        bool trigger;
        const char* tag;
        float expected;
    };
    // A unit box 5 units behind the pivot; the probe sphere (radius 0.1) meets it 4.4 behind.
    const Case cases[] = {{"obstacle", 0.5f, false, "Untagged", 4.4f},
                          {"obstacle, zoomed out", 7.0f, false, "Untagged", 7.0f},
                          {"trigger", 0.5f, true, "Untagged", 10.0f},
                          {"player", 0.5f, false, "Player", 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r(10.0f);
        Object* wall = r.world.Create("wall");
        wall->SetPosition({0, 0, -5});
        wall->AddCollider().isTrigger = c.trigger;
        wall->tag = c.tag;
        ProtectCameraFromWallClip::closestDistance1 = c.lowerBound;
        r.Frames(2);
        EXPECT_EQ(r.clip->protecting(), !c.trigger && std::string(c.tag) != "Player");
        r.Frames(30);  // half a second: far beyond the 0.05 s smoothing time
        EXPECT_NEAR(-r.cam->localPosition().z, c.expected, 0.05f);
    }
}

TEST(FreeLookCam, FollowsAPlayerOnceOneExists) {
    Rig r;
    r.Frames(3);
    EXPECT_EQ(r.rig->position(), Vector3(0, 0, 0));  // nothing tagged "Player": the rig stays
    Object* player = r.world.Create("player");
    player->tag = "Player";
    player->SetPosition({6, 0, 0});
    r.Frames(1);  // found in the next step, then followed by dt x m_MoveSpeed of the way
    EXPECT_NEAR(r.rig->position().x, 6.0f * kDt, 1e-4f);
}

TEST(CameraProc, StepsAreTimedAndCounted) {
    PrepareServices(1280, 720);
    World world;
    Object* target = world.Create("target");
    Object* cam = world.Create("cam");
    cam->SetPosition({0, 0, -10});
    auto* proc = cam->Add<CameraProc>();
    proc->target = target;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(kDt);
    };
    frames(1);

    // Sideways: one step is one frame of 0.4 x v units, and the counter keeps 30 steps either way.
    proc->CamMoveX(1);
    frames(1);
    EXPECT_NEAR(cam->position().x, -0.4f * kDt, 1e-6f);
    for (int i = 0; i < 40; ++i) {
        proc->CamMoveX(1);
        frames(1);
    }
    EXPECT_EQ(proc->CamMoveXCount, 30);
    for (int i = 0; i < 80; ++i) {
        proc->CamMoveX(-1);
        frames(1);
    }
    EXPECT_EQ(proc->CamMoveXCount, -30);

    // Zoom steps are capped at 5 units of input and refused while one runs.
    proc->CamZoom(10);
    proc->CamZoom(10);
    EXPECT_FLOAT_EQ(proc->CamZoomVal, 3.0f);
    frames(2);
    proc->CamZoom(-10);
    EXPECT_FLOAT_EQ(proc->CamZoomVal, 0.5f);

    // A turn about the target's vertical axis: 0.15 s at 10 x v degrees a second.
    frames(5);
    const Vector3 before = cam->position() - target->position();
    proc->CamRotX(2);
    frames(20);
    const Vector3 after = cam->position() - target->position();
    const float turned = std::acos(Vector3::Dot(before.Normalized(), after.Normalized())) * kRad2Deg;
    int turningFrames = 0;
    for (float t = 0.15f; t > 0; t -= kDt) ++turningFrames;
    EXPECT_NEAR(turned, 20.0f * kDt * static_cast<float>(turningFrames), 0.02f);
    EXPECT_NEAR(after.Magnitude(), before.Magnitude(), 1e-3f);  // about the target, at its distance

    // The vertical turn logs every call, but nothing counts its timer down after the first.
    LogCapture log;
    proc->CamRotY(2);
    proc->CamRotY(3);
    frames(30);
    proc->CamRotY(4);
    EXPECT_EQ(log.Count("info: YYY 2") + log.Count("info: YYY 3") + log.Count("info: YYY 4"), 3);
    EXPECT_FLOAT_EQ(proc->TargetYSpeed, 20.0f);
    world.ClearAll();
}

}  // namespace
}  // namespace cubi::test
