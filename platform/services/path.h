// A path through control points, for objects that travel along a shape (the tiles' arrival flight).
// Points are given in the path object's local space; every query answers in world space, which is the
// origin (the world position of the object that owns the path) plus the local point. A smooth path is a
// Catmull-Rom curve through all control points, sampled into a polyline, so lengths and positions agree
// exactly with what a follower sees.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/math/vector.h"

namespace cubi {

// What a distance outside [0, Length()] means.
enum class EndOfPathMode {
    Loop,     // wrap around to the start
    Reverse,  // travel back and forth
    Stop,     // clamp: beyond the end gives the end point, below 0 the start point
};

class Path {
  public:
    // Samples per control-point span of a smooth path.
    static constexpr int kSamplesPerSpan = 16;

    Path() = default;
    // Subscribers belong to one path object; copying one would notify strangers.
    Path(const Path&) = delete;
    Path& operator=(const Path&) = delete;
    Path(Path&&) = default;
    Path& operator=(Path&&) = default;

    // Replaces the control points (local space) and notifies subscribers.
    void SetPoints(std::vector<Vector3> localPoints, bool smooth);
    const std::vector<Vector3>& ControlPoints() const { return control_; }
    bool IsSmooth() const { return smooth_; }
    // Moves the whole path and notifies subscribers.
    void SetOrigin(Vector3 origin);
    Vector3 Origin() const { return origin_; }

    float Length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }
    // World point at distance d along the path. O(log n). An empty path gives the origin.
    Vector3 PointAtDistance(float d, EndOfPathMode mode = EndOfPathMode::Stop) const;
    // Unit direction of travel at distance d for a traveller whose distance grows: along the path, or
    // back along it on the return leg of Reverse. Zero for a path without length.
    Vector3 DirectionAtDistance(float d, EndOfPathMode mode = EndOfPathMode::Stop) const;
    // The distance along the path of the path point closest to worldPoint. O(n).
    float ClosestDistanceAlongPath(Vector3 worldPoint) const;
    // The sampled polyline in world space (for drawing and debugging).
    std::vector<Vector3> WorldPolyline() const;

    // Change notification; ids are never reused. Unsubscribing inside a callback is allowed.
    int Subscribe(std::function<void()> onChanged);
    void Unsubscribe(int id);
    void NotifyChanged();

  private:
    void Rebuild();
    // Maps d into [0, Length()] for the mode; backwards tells whether the traveller is on a return leg.
    float Wrap(float d, EndOfPathMode mode, bool* backwards) const;
    // The segment index i with cumulative_[i] <= d <= cumulative_[i + 1].
    std::size_t SegmentAt(float d) const;

    std::vector<Vector3> control_;
    bool smooth_ = false;
    Vector3 origin_;
    std::vector<Vector3> samples_;   // local polyline, no two consecutive points equal
    std::vector<float> cumulative_;  // distance from the start to each sample
    std::vector<std::pair<int, std::function<void()>>> subscribers_;
    int nextId_ = 1;
};

}  // namespace cubi
