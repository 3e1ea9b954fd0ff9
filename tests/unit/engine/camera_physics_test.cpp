// Cameras against known numbers, and the ray casts the tap path depends on.
#include <gtest/gtest.h>

#include "platform/core/camera.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"

using namespace cubi;

namespace {
// Checks camera projections and physics casts against values worked out by hand. The fixture gives
// each camera test a new world, a 200 x 100 screen and a 90 degree field of view, so at depth d
// the view reaches d upwards and 2d sideways. The tests then change the viewport, pose, lens shift
// or projection and compare pixels and rays. The screen size is static and outlives the fixture,
// so TearDown puts 1280 x 720 back. The physics tests build worlds of their own and need no
// camera.
class CameraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::width = 200;
        Screen::height = 100;
        cam = world.Create("cam");
        camera = &cam->AddCamera();
        camera->fieldOfView = 90;
    }
    void TearDown() override {
        Screen::width = 1280;
        Screen::height = 720;
    }
    World world;
    Object* cam = nullptr;
    Camera* camera = nullptr;
};
}  // namespace

TEST_F(CameraTest, WorldToScreenPointForAKnownCameraAndViewport) {
    Vector3 s = camera->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(s.x, 100, 1e-3f);
    EXPECT_NEAR(s.y, 50, 1e-3f);
    EXPECT_NEAR(s.z, 10, 1e-4f);
    // Aspect 2: x = 10 at depth 10 is half way to the right edge.
    EXPECT_NEAR(camera->WorldToScreenPoint({10, 0, 10}).x, 150, 1e-3f);
    // Half the field of view is 45 degrees, so a height of 10 at depth 10 lies on the top edge.
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 10, 10}).y, 100, 1e-3f);  // screen y grows upwards
    // Right half of the screen: aspect 1, pixels offset by the viewport.
    camera->rect = {0.5f, 0, 0.5f, 1};
    // The viewport is now 100 x 100 pixels starting at x = 100. At depth 10 its right edge is x =
    // 10, so the point lands on 100 + 100, and the centre on 150.
    EXPECT_NEAR(camera->WorldToScreenPoint({10, 0, 10}).x, 200, 1e-3f);
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 0, 10}).x, 150, 1e-3f);
}

TEST_F(CameraTest, ScreenPointToRayInvertsWorldToScreen) {
    cam->SetPosition({1, 2, -5});
    cam->SetLocalEulerAngles({20, 30, 0});
    Vector3 target{0.5f, -0.3f, 2.0f};
    Vector3 s = camera->WorldToScreenPoint(target);
    Ray r = camera->ScreenPointToRay({s.x, s.y});
    Vector3 toTarget = (target - r.origin).Normalized();
    EXPECT_NEAR(Vector3::Dot(toTarget, r.direction), 1.0f, 1e-4f);
    // Going back to a world point needs the depth that WorldToScreenPoint left in s.z; the ray
    // above used only x and y.
    Vector3 back = camera->ScreenToWorldPoint(s);
    EXPECT_NEAR(Vector3::Distance(back, target), 0, 1e-3f);
    Ray centre = camera->ViewportPointToRay({0.5f, 0.5f});
    EXPECT_NEAR(Vector3::Dot(centre.direction, cam->forward()), 1.0f, 1e-5f);

    // A shifted lens moves the image, not the camera: the point ahead lands off centre by the shift, and
    // rays still pass through what the pixels show.
    camera->lensShift = {0.5f, -0.25f};
    Vector3 ahead = cam->position() + cam->forward() * 7.0f;
    Vector3 shifted = camera->WorldToViewportPoint(ahead);
    // The shift counts in half viewports: 0.5 + 0.5 / 2 = 0.75 across, and 0.5 - 0.25 / 2 = 0.375
    // up.
    EXPECT_NEAR(shifted.x, 0.75f, 1e-4f);
    EXPECT_NEAR(shifted.y, 0.375f, 1e-4f);
    // The earlier pixel belongs to the unshifted lens, so the target has to be projected again.
    s = camera->WorldToScreenPoint(target);
    r = camera->ScreenPointToRay({s.x, s.y});
    EXPECT_NEAR(Vector3::Dot((target - r.origin).Normalized(), r.direction), 1.0f, 1e-4f);
}

TEST_F(CameraTest, OrthographicCameraMapsSizeToHalfHeight) {
    camera->orthographic = true;
    camera->orthographicSize = 5;
    cam->SetPosition({0, -500, -10});
    // Size 5 around y = -500 shows -505 to -495, which puts this point on the top edge. With
    // aspect 2 the width reaches 10 to each side.
    EXPECT_NEAR(camera->WorldToScreenPoint({0, -495, 0}).y, 100, 1e-3f);
    EXPECT_NEAR(camera->WorldToScreenPoint({10, -500, 0}).x, 200, 1e-3f);
    // Orthographic rays are parallel, so the pixel moves the origin and not the direction: the
    // lower left corner starts at x = -10.
    Ray r = camera->ScreenPointToRay({0, 0});
    EXPECT_NEAR(r.origin.x, -10, 1e-3f);
    EXPECT_NEAR(r.direction.z, 1, 1e-5f);
}

TEST(Physics, RaycastFindsNearestActiveColliderWithinDistanceAndMask) {
    World world;
    auto box = [&](const char* name, Vector3 pos, int layer) {
        Object* o = world.Create(name);
        o->SetPosition(pos);
        o->SetLocalScale({0.8f, 0.8f, 0.8f});
        o->AddCollider();
        o->layer = layer;
        return o;
    };
    box("far", {0, 0, 10}, 0);
    Object* near = box("near", {0, 0, 5}, 0);
    box("other", {0, 0, 3}, 8);
    Ray ray{{0, 0, 0}, {0, 0, 1}};
    RaycastHit hit;
    // The mask clears bit 8, so the box on layer 8 is passed over although it is the nearest at z
    // = 3.
    ASSERT_TRUE(Physics::Raycast(ray, hit, 100, ~(1u << 8)));
    EXPECT_EQ(hit.object, near);
    // The box is 0.8 wide, so its front face is at 5 - 0.4.
    EXPECT_NEAR(hit.distance, 4.6f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
    // A limit of 4.0 ends short of that face at 4.6.
    EXPECT_FALSE(Physics::Raycast(ray, hit, 4.0f, ~(1u << 8)));
    near->SetActive(false);
    ASSERT_TRUE(Physics::Raycast(ray, hit, 100, ~(1u << 8)));
    EXPECT_EQ(hit.object->name(), "far");
    // Without a mask the layer 8 box counts again; with the inactive one left out, that makes two.
    EXPECT_EQ(Physics::RaycastAll(ray).size(), 2u);
    // A rotated box is hit on its rotated faces: 45 degrees about Y puts a corner towards the ray.
    Object* r = box("rot", {3, 0, 5}, 0);
    r->SetLocalScale({1, 1, 1});
    r->SetLocalEulerAngles({0, 45, 0});
    ASSERT_TRUE(Physics::Raycast({{3, 0, 0}, {0, 0, 1}}, hit));
    // The corner of a unit square is half its diagonal from the centre, about 0.707.
    EXPECT_NEAR(hit.distance, 5 - 0.70710678f, 1e-3f);
}

TEST(Physics, SphereCastAndOverlap) {
    World world;
    Object* s = world.Create("ball");
    s->SetPosition({1.2f, 0, 5});
    s->AddCollider().shape = Collider::Shape::Sphere;
    Ray ray{{0, 0, 0}, {0, 0, 1}};
    EXPECT_TRUE(Physics::RaycastAll(ray).empty());
    // The ball's centre is 1.2 from the ray and its radius is 0.5, so the plain ray misses. A cast
    // of radius 0.8 reaches it, since 0.5 + 0.8 is 1.3.
    EXPECT_EQ(Physics::SphereCastAll(ray, 0.8f).size(), 1u);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 5}, 0.8f).size(), 1u);
    // 0.5 + 0.6 is 1.1, just short of the 1.2 between the centres.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 5}, 0.6f).empty());
}
