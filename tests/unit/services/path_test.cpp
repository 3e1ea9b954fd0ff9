// Path: arc-length lookup with the three end modes, closest distance, smoothing and change notification.
#include "platform/services/path.h"

#include <gtest/gtest.h>

namespace cubi {
namespace {

// Compares points, directions and distances on a path with values worked out by hand. Points are
// given relative to an origin, while lookups take and return world positions, so the expected
// values add the origin back. PointAtDistance turns a distance into a position and
// ClosestDistanceAlongPath goes the other way, which lets the smooth-curve test check one against
// the other. The last test covers subscribers, which run after points or origin change.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what, float tol = 1e-4f) {
    EXPECT_LT(Vector3::Distance(actual, expected), tol)
        << what << ": got " << ToString(actual) << ", expected " << ToString(expected);
}

// An L of length 7: 3 along x, then 4 up, placed at (10, 0, 5) in the world.
class LPathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path.SetOrigin({10, 0, 5});
        path.SetPoints({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}}, false);
    }
    Path path;
    // Must equal the origin set in SetUp, since the cases add it to their local points.
    const Vector3 o{10, 0, 5};
};

TEST_F(LPathTest, PointAtDistanceInEachMode) {
    EXPECT_FLOAT_EQ(path.Length(), 7.0f);
    struct Case {
        float d;
        EndOfPathMode mode;
        Vector3 local;
    };
    using M = EndOfPathMode;
    // Loop wraps at the length 7: 8 becomes 1, and -1 becomes 6, which is 3 up the second leg.
    // Reverse folds with a period of 14: 8 becomes 6, 13 becomes 1, and 15 starts over at 1.
    const std::vector<Case> cases = {
        {0, M::Stop, {0, 0, 0}},     {1.5f, M::Stop, {1.5f, 0, 0}}, {3, M::Stop, {3, 0, 0}},
        {5, M::Stop, {3, 2, 0}},     {7, M::Stop, {3, 4, 0}},       {7.001f, M::Stop, {3, 4, 0}},
        {1000, M::Stop, {3, 4, 0}},  {-2, M::Stop, {0, 0, 0}},      {8, M::Loop, {1, 0, 0}},
        {-1, M::Loop, {3, 3, 0}},    {15, M::Loop, {1, 0, 0}},      {8, M::Reverse, {3, 3, 0}},
        {13, M::Reverse, {1, 0, 0}}, {15, M::Reverse, {1, 0, 0}},   {-1, M::Reverse, {1, 0, 0}},
    };
    for (const auto& c : cases)
        ExpectNear(path.PointAtDistance(c.d, c.mode), o + c.local,
                   "d=" + std::to_string(c.d) + " mode=" + std::to_string(static_cast<int>(c.mode)));
}

TEST_F(LPathTest, DirectionFollowsTravel) {
    ExpectNear(path.DirectionAtDistance(1), {1, 0, 0}, "first leg");
    ExpectNear(path.DirectionAtDistance(5), {0, 1, 0}, "second leg");
    ExpectNear(path.DirectionAtDistance(50), {0, 1, 0}, "stopped at the end keeps the last direction");
    // Distance 8 is 1 into the way back, at 6 on the second leg, so travel points down; 12 folds
    // to 2 on the first leg.
    ExpectNear(path.DirectionAtDistance(8, EndOfPathMode::Reverse), {0, -1, 0}, "return leg");
    ExpectNear(path.DirectionAtDistance(12, EndOfPathMode::Reverse), {-1, 0, 0}, "return leg");
}

TEST_F(LPathTest, ClosestDistanceAlongPath) {
    struct Case {
        Vector3 local;
        float expected;
    };
    const std::vector<Case> cases = {
        {{1.5f, -1, 0}, 1.5f},  // beside the first leg
        {{1.5f, 2, 0}, 5.0f},   // nearer the second leg (1.5 away) than the first (2 away)
        {{-5, 0, 3}, 0.0f},     // before the start
        {{3, 10, 0}, 7.0f},     // past the end
        {{3, 0, 0}, 3.0f},      // the corner
    };
    for (const auto& c : cases)
        EXPECT_NEAR(path.ClosestDistanceAlongPath(o + c.local), c.expected, 1e-4f) << ToString(c.local);
}

TEST(PathTest, SmoothPathRunsThroughItsPoints) {
    Path path;
    const std::vector<Vector3> points = {{0, 0, 0}, {2, 3, 0}, {5, 3, 1}, {6, 0, 4}, {3, -2, 2}};
    path.SetPoints(points, true);
    float chord = 0;
    for (std::size_t i = 1; i < points.size(); ++i) chord += Vector3::Distance(points[i - 1], points[i]);
    EXPECT_GT(path.Length(), chord) << "a curve through the points is longer than their polyline";
    // The loose upper bound catches a curve that swings far out between its points.
    EXPECT_LT(path.Length(), chord * 1.5f);

    ExpectNear(path.PointAtDistance(0), points.front(), "start");
    ExpectNear(path.PointAtDistance(path.Length()), points.back(), "end");
    for (const Vector3& p : points) {
        // The arc length at a control point is not known beforehand, so it is looked up and then
        // turned back into a point.
        float d = path.ClosestDistanceAlongPath(p);
        ExpectNear(path.PointAtDistance(d), p, "control point " + ToString(p), 1e-3f);
    }
    // Distances and points agree everywhere along the curve, which is what a follower relies on.
    for (float d = 0; d <= path.Length(); d += path.Length() / 37) {
        // The round trip needs a curve that does not meet itself, since a crossing point would
        // have two valid distances.
        EXPECT_NEAR(path.ClosestDistanceAlongPath(path.PointAtDistance(d)), d, 1e-3f);
        EXPECT_NEAR(path.DirectionAtDistance(d).Magnitude(), 1.0f, 1e-4f);
    }
}

TEST(PathTest, SmoothingCollinearPointsKeepsTheLine) {
    Path path;
    // The spacing is uneven, 1 and then 3, yet the length must stay 4 with no sideways bulge.
    path.SetPoints({{0, 0, 0}, {1, 0, 0}, {4, 0, 0}}, true);
    EXPECT_NEAR(path.Length(), 4.0f, 1e-4f);
    EXPECT_NEAR(path.PointAtDistance(2.5f).y, 0.0f, 1e-6f);
}

TEST(PathTest, DegeneratePaths) {
    Path path;
    path.SetOrigin({1, 2, 3});
    EXPECT_EQ(path.Length(), 0.0f);
    ExpectNear(path.PointAtDistance(4), {1, 2, 3}, "empty path gives the origin");
    EXPECT_EQ(path.ClosestDistanceAlongPath({9, 9, 9}), 0.0f);

    path.SetPoints({{1, 0, 0}}, true);
    // Wrapping by a length of zero has no meaning, so the one point, (1, 0, 0) plus the origin,
    // answers for any distance.
    ExpectNear(path.PointAtDistance(4, EndOfPathMode::Loop), {2, 2, 3}, "single point");
    EXPECT_EQ(path.DirectionAtDistance(1), Vector3::Zero());

    // The repeated points form legs of length zero, which add nothing to the length and have no
    // direction; at distance 0 the direction comes from the leg that follows.
    path.SetPoints({{0, 0, 0}, {0, 0, 0}, {0, 2, 0}, {0, 2, 0}}, false);
    EXPECT_FLOAT_EQ(path.Length(), 2.0f);
    ExpectNear(path.PointAtDistance(1), {1, 3, 3}, "repeated points");
    ExpectNear(path.PointAtDistance(2), {1, 4, 3}, "repeated end point");
    ExpectNear(path.DirectionAtDistance(0), {0, 1, 0}, "direction at a repeated start");
}

TEST(PathTest, ChangeNotification) {
    Path path;
    int a = 0, b = 0;
    int idA = path.Subscribe([&] { ++a; });
    int idB = 0;
    idB = path.Subscribe([&] {
        ++b;
        // Runs while the subscribers are being called, so the list has to stand being changed at
        // that moment. On later changes the id is already gone.
        path.Unsubscribe(idA);  // a later subscriber dropping an earlier one
    });
    EXPECT_NE(idA, idB);
    path.SetPoints({{0, 0, 0}, {1, 0, 0}}, false);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    path.SetOrigin({0, 1, 0});
    EXPECT_EQ(a, 1) << "unsubscribed";
    EXPECT_EQ(b, 2);

    // A follower that re-finds its place when the path moves under it.
    float travelled = 0;
    // The tile stays at world x 0.75 while the path start moves to x 0.25, so the distance becomes
    // 0.5. A subscriber called before the new origin was in place would still get 0.75.
    Vector3 tile = path.PointAtDistance(0.75f);
    path.Subscribe([&] { travelled = path.ClosestDistanceAlongPath(tile); });
    path.SetOrigin({0.25f, 1, 0});
    EXPECT_NEAR(travelled, 0.5f, 1e-5f);

    EXPECT_EQ(b, 3);
    path.Unsubscribe(idB);
    path.Unsubscribe(12345);  // unknown ids are ignored
    path.NotifyChanged();
    EXPECT_EQ(b, 3);
}

}  // namespace
}  // namespace cubi
