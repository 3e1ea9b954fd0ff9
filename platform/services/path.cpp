// Path geometry: sampling, arc-length lookup and closest-point search.
#include "platform/services/path.h"

#include <algorithm>
#include <cmath>

namespace cubi {
namespace {

// Uniform Catmull-Rom between p1 and p2; passes through every control point.
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    // At t = 0 only p1 * 2 * 0.5 is left, which is p1; at t = 1 the p0, p1 and p3 terms cancel and
    // p2 is left.
    float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

}  // namespace

void Path::SetPoints(std::vector<Vector3> localPoints, bool smooth) {
    control_ = std::move(localPoints);
    smooth_ = smooth;
    // Rebuild comes before the notification, so a callback that queries the path sees the new
    // shape.
    Rebuild();
    NotifyChanged();
}

void Path::SetOrigin(Vector3 origin) {
    // Samples are stored in local space, so a move changes no lengths and needs no rebuild.
    origin_ = origin;
    NotifyChanged();
}

void Path::Rebuild() {
    // samples_ and cumulative_ are refilled together and stay index-matched: cumulative_[i] is the
    // distance from the start to samples_[i].
    samples_.clear();
    cumulative_.clear();
    auto add = [this](Vector3 p) {
        if (!samples_.empty() && samples_.back() == p) return;  // zero-length segments break the lookup
        samples_.push_back(p);
    };
    const std::size_t n = control_.size();
    if (!smooth_ || n < 3) {
        for (const Vector3& p : control_) add(p);
    } else {
        // The curve's ends use mirrored phantom points, so it leaves and enters the ends in line with
        // the first and last spans.
        for (std::size_t i = 0; i + 1 < n; ++i) {
            Vector3 p1 = control_[i], p2 = control_[i + 1];
            // With p1 at x = 0 and p2 at x = 4, the phantom p0 lies at x = -4.
            Vector3 p0 = i > 0 ? control_[i - 1] : p1 * 2.0f - p2;
            Vector3 p3 = i + 2 < n ? control_[i + 2] : p2 * 2.0f - p1;
            // s stops one short of t = 1, since that point is the next span's first sample; the
            // last control point is therefore added after the loop.
            for (int s = 0; s < kSamplesPerSpan; ++s)
                add(CatmullRom(p0, p1, p2, p3, static_cast<float>(s) / kSamplesPerSpan));
        }
        add(control_.back());
    }
    cumulative_.reserve(samples_.size());
    float total = 0.0f;
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        if (i > 0) total += Vector3::Distance(samples_[i - 1], samples_[i]);
        cumulative_.push_back(total);
    }
}

float Path::Wrap(float d, EndOfPathMode mode, bool* backwards) const {
    *backwards = false;
    const float length = Length();
    // Written as a negation so that a NaN length also ends here; a zero length would make fmod
    // return NaN.
    if (!(length > 0.0f)) return 0.0f;
    if (std::isnan(d)) return 0.0f;
    switch (mode) {
        case EndOfPathMode::Stop:
            return std::clamp(d, 0.0f, length);
        case EndOfPathMode::Loop: {
            float r = std::fmod(d, length);
            // fmod keeps the sign of d: for length 10, d = -3 gives -3, then 7. d = 10 gives 0,
            // the start rather than the end.
            if (r < 0.0f) r += length;
            return r;
        }
        case EndOfPathMode::Reverse: {
            float period = 2.0f * length;
            float r = std::fmod(d, period);
            if (r < 0.0f) r += period;
            // The second half of the period is the return leg: for length 10, d = 13 leaves r = 13
            // and maps to 7, backwards.
            if (r > length) {
                *backwards = true;
                return period - r;
            }
            return r;
        }
    }
    return 0.0f;
}

std::size_t Path::SegmentAt(float d) const {
    // First sample strictly beyond d; the segment ends there. The last segment also takes d == length.
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), d);
    // Needs at least two samples, which callers check first. For cumulative_ {0, 4, 10}, d = 4
    // gives hi = 2, so segment 1; d = 10 gives 3, lowered to 2, so again segment 1.
    std::size_t hi = static_cast<std::size_t>(it - cumulative_.begin());
    if (hi == 0) hi = 1;
    if (hi >= cumulative_.size()) hi = cumulative_.size() - 1;
    return hi - 1;
}

Vector3 Path::PointAtDistance(float d, EndOfPathMode mode) const {
    if (samples_.empty()) return origin_;
    if (samples_.size() == 1) return origin_ + samples_[0];
    bool backwards = false;
    float w = Wrap(d, mode, &backwards);
    std::size_t i = SegmentAt(w);
    float segLength = cumulative_[i + 1] - cumulative_[i];
    // Sub-float-precision segments add nothing to the cumulative length.
    float t = segLength > 0.0f ? std::clamp((w - cumulative_[i]) / segLength, 0.0f, 1.0f) : 0.0f;
    return origin_ + Vector3::LerpUnclamped(samples_[i], samples_[i + 1], t);
}

Vector3 Path::DirectionAtDistance(float d, EndOfPathMode mode) const {
    if (samples_.size() < 2) return Vector3::Zero();
    bool backwards = false;
    std::size_t i = SegmentAt(Wrap(d, mode, &backwards));
    // The direction is constant within a segment and changes at samples; exactly on an inner
    // sample, the segment that starts there counts.
    Vector3 dir = (samples_[i + 1] - samples_[i]).Normalized();
    return backwards ? -dir : dir;
}

float Path::ClosestDistanceAlongPath(Vector3 worldPoint) const {
    if (samples_.size() < 2) return 0.0f;
    // Samples are local, so the point is brought into local space once instead of shifting each
    // sample.
    Vector3 p = worldPoint - origin_;
    float bestSq = -1.0f, bestDistance = 0.0f;
    for (std::size_t i = 0; i + 1 < samples_.size(); ++i) {
        Vector3 a = samples_[i], ab = samples_[i + 1] - a;
        float abSq = ab.SqrMagnitude();
        // Projects p onto the segment's line and clamps to its ends: ab = (4, 0, 0) and p - a =
        // (6, 0, 0) give 24 / 16 = 1.5, clamped to 1.
        float t = abSq > 0.0f ? std::clamp(Vector3::Dot(p - a, ab) / abSq, 0.0f, 1.0f) : 0.0f;
        float sq = (a + ab * t - p).SqrMagnitude();
        // A negative bestSq means no candidate yet. The strict comparison keeps the earliest
        // segment on a tie.
        if (bestSq < 0.0f || sq < bestSq) {
            bestSq = sq;
            bestDistance = cumulative_[i] + t * (cumulative_[i + 1] - cumulative_[i]);
        }
    }
    return bestDistance;
}

std::vector<Vector3> Path::WorldPolyline() const {
    std::vector<Vector3> out;
    out.reserve(samples_.size());
    for (const Vector3& p : samples_) out.push_back(origin_ + p);
    return out;
}

int Path::Subscribe(std::function<void()> onChanged) {
    int id = nextId_++;
    subscribers_.emplace_back(id, std::move(onChanged));
    return id;
}

void Path::Unsubscribe(int id) {
    subscribers_.erase(std::remove_if(subscribers_.begin(), subscribers_.end(),
                                      [id](const auto& s) { return s.first == id; }),
                       subscribers_.end());
}

void Path::NotifyChanged() {
    // A copy, so callbacks may subscribe or unsubscribe while being called.
    auto current = subscribers_;
    for (const auto& s : current) {
        // Calling an empty std::function would throw.
        if (!s.second) continue;
        // Looks in the live list, so a subscriber removed by an earlier callback of this round is
        // skipped; one added during the round waits for the next change.
        bool stillSubscribed = std::any_of(subscribers_.begin(), subscribers_.end(),
                                           [&](const auto& live) { return live.first == s.first; });
        if (stillSubscribed) s.second();
    }
}

}  // namespace cubi
