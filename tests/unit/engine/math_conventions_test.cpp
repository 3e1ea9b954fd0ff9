// Pins the engine's conventions with numbers: Euler order, LookRotation, SmoothDamp, projections.
#include <gtest/gtest.h>

#include "platform/math/mathf.h"
#include "platform/math/matrix.h"
#include "platform/math/quaternion.h"

using namespace cubi;

namespace {
// Compares rotations, smoothing steps and projection matrices with values worked out by hand, or
// with the same result built another way. ExpectNear checks each component by itself, within 1e-4
// unless a test passes its own eps. Rotations are mostly judged by the vector they turn, since a
// quaternion and its negative are the same rotation with different components. The tests share no
// state; SmoothDamp's velocity lives in a local variable of the caller.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(MathConventions, SingleAxisRotationsAreLeftHanded) {
    // +90 about Y turns forward into right; +90 about X turns forward down; +90 about Z turns right up.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), {1, 0, 0});
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), {0, -1, 0});
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::Right(), {0, 1, 0});
}

TEST(MathConventions, EulerAppliesZThenXThenY) {
    Quaternion q = Quaternion::Euler(30, 40, 50);
    // In a product the rightmost rotation acts first, so this turns by 50 about Z, then 30 about
    // X, then 40 about Y.
    Quaternion manual = Quaternion::AngleAxis(40, Vector3::Up()) *
                        Quaternion::AngleAxis(30, Vector3::Right()) *
                        Quaternion::AngleAxis(50, Vector3::Forward());
    // Three unequal components, none of them zero, so that a wrong order cannot give the same
    // result by symmetry.
    Vector3 v{0.3f, -0.2f, 0.9f};
    ExpectNear(q * v, manual * v);
    // A tile turned 270 degrees about X shows its local +Y towards the viewer at -Z... its up becomes +Z.
    ExpectNear(Quaternion::Euler(270, 0, 0) * Vector3::Up(), {0, 0, -1});
    // 270 degrees is the same as -90, so forward goes up where +90 sent it down.
    ExpectNear(Quaternion::Euler(270, 0, 0) * Vector3::Forward(), {0, 1, 0});
}

TEST(MathConventions, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{10, 20, 30}, {350, 100, 5}, {80, 270, 190}, {0, 0, 0}, {270, 0, 0}};
    for (Vector3 e : cases) {
        Quaternion q = Quaternion::Euler(e);
        Quaternion back = Quaternion::Euler(q.EulerAngles());
        // Compares the rotations and not the angles: with X at 270 the Y and Z turns share an
        // axis, and different angles can describe the same rotation.
        EXPECT_LT(Quaternion::Angle(q, back), 0.05f) << ToString(e);
    }
    ExpectNear(Quaternion::Euler(30, 40, 50).EulerAngles(), {30, 40, 50}, 1e-3f);
}

TEST(MathConventions, LookRotationPointsLocalForward) {
    Quaternion q = Quaternion::LookRotation({1, 0, 0});
    ExpectNear(q * Vector3::Forward(), {1, 0, 0});
    ExpectNear(q * Vector3::Up(), {0, 1, 0});
    ExpectNear(q.EulerAngles(), {0, 90, 0}, 1e-3f);
    Quaternion down = Quaternion::LookRotation({0, -1, 1});
    // The direction is not of unit length; only its slope counts. One down for one forward is 45
    // degrees, and looking down is positive about X.
    ExpectNear(down.EulerAngles(), {45, 0, 0}, 1e-3f);
}

TEST(MathConventions, SlerpAndInverse) {
    Quaternion a = Quaternion::Euler(0, 0, 0), b = Quaternion::Euler(0, 90, 0);
    // Half of the 90 degree turn is 45, whose sine and cosine are both about 0.7071.
    ExpectNear(Quaternion::Slerp(a, b, 0.5f) * Vector3::Forward(), {0.70710678f, 0, 0.70710678f});
    ExpectNear(Quaternion::Slerp(a, b, 2.0f) * Vector3::Forward(), {1, 0, 0});  // t is clamped
    Quaternion q = Quaternion::Euler(12, 34, 56);
    ExpectNear((Quaternion::Inverse(q) * q) * Vector3{1, 2, 3}, {1, 2, 3});
}

TEST(MathConventions, SmoothDampStepMatchesTheCriticallyDampedFormula) {
    float v = 0;
    // omega = 2 / 0.3, x = omega / 60, one step from 0 towards 10.
    float out = Mathf::SmoothDamp(0, 10, v, 0.3f, 1e9f, 1.0f / 60.0f);
    float omega = 2 / 0.3f, x = omega / 60.0f;
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    // The change is 0 - 10 and the velocity starts at 0, so only the omega term remains. The step
    // ends near 0.056 with a velocity near 6.63.
    float temp = omega * -10 / 60.0f;
    EXPECT_NEAR(out, 10 + (-10 + temp) * e, 1e-5f);
    EXPECT_NEAR(v, -omega * temp * e, 1e-4f);
    // Max speed caps the change per smooth time; it never overshoots the target.
    float v2 = 0, v2ref = 0;
    // A speed of 2 over a smooth time of 1 limits the change to 2, so aiming at 100 steps exactly
    // like aiming at 2. Each call writes its velocity, hence the two variables.
    EXPECT_NEAR(Mathf::SmoothDamp(0, 100, v2, 1.0f, 2.0f, 0.1f),
                Mathf::SmoothDamp(0, 2, v2ref, 1.0f, 1e9f, 0.1f), 1e-5f);
    float v3 = 0, p = 0;
    for (int i = 0; i < 600; ++i) {
        // v3 carries the velocity from one step to the next. The 600 steps cover ten seconds, or
        // fifty smooth times.
        p = Mathf::SmoothDamp(p, 1, v3, 0.2f, 1e9f, 1.0f / 60.0f);
        ASSERT_LE(p, 1.0f);
    }
    EXPECT_NEAR(p, 1.0f, 1e-3f);
}

TEST(MathConventions, MoveTowardsAndLerp) {
    // The distance is 5, so a step of 1 covers a fifth of it. The step of 10 below is longer than
    // the way and stops at the target.
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 1), {0.6f, 0.8f, 0});
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 10), {3, 4, 0});
    // t is clamped to 1, otherwise this would give 5.
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 1.5f), 4);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(1, 0, 0.25f), 0.75f);
}

TEST(MathConventions, ProjectionMatricesMapTheFrustum) {
    Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 100);
    // With 90 degrees, aspect 2 and the near plane at 1, that plane is 1 high and 2 wide on each
    // side of the axis. Depth runs from -1 there to 1 at the far plane.
    Vector3 nearCorner = p.MultiplyPoint({2, 1, -1});  // right-top of the near plane (GL view looks along -Z)
    ExpectNear(nearCorner, {1, 1, -1});
    Vector3 farCentre = p.MultiplyPoint({0, 0, -100});
    EXPECT_NEAR(farCentre.z, 1, 1e-4f);
    Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 0, 10);
    ExpectNear(o.MultiplyPoint({4, -2, -10}), {1, -1, 1});
    Matrix4x4 t = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    // The inverse has to undo scale, rotation and translation together to bring the point back.
    ExpectNear(t.Inverse().MultiplyPoint(t.MultiplyPoint({0.5f, -1, 2})), {0.5f, -1, 2});
}
