// Brute-force queries: tiles number in the hundreds, so a linear pass over colliders with a slab test
// in each box's local space is fast enough and keeps rotated and scaled boxes exact.
#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/world.h"

namespace cubi {
namespace {

struct Candidate {
    Object* object;
    Collider* collider;
};

template <class Fn>
void ForEachCollider(unsigned layerMask, Fn fn) {
    World::Current().ForEachUnordered([&](Object& o) {
        if (!o.collider || !o.collider->enabled || !o.activeInHierarchy()) return;
        if (!(layerMask & (1u << (o.layer & 31)))) return;
        fn(o, *o.collider);
    });
}

// Ray against an axis-aligned box [-h, h] in local space; returns entry distance and normal.
bool RayBox(Vector3 o, Vector3 d, Vector3 h, float& tHit, Vector3& normal) {
    float tmin = -1e30f, tmax = 1e30f;
    int axis = -1;
    float sign = 1;
    const float oc[3] = {o.x, o.y, o.z}, dc[3] = {d.x, d.y, d.z}, hc[3] = {h.x, h.y, h.z};
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(dc[i]) < 1e-12f) {
            if (oc[i] < -hc[i] || oc[i] > hc[i]) return false;
            continue;
        }
        float t1 = (-hc[i] - oc[i]) / dc[i], t2 = (hc[i] - oc[i]) / dc[i];
        float s = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (tmax < 0) return false;
    tHit = tmin >= 0 ? tmin : 0;
    normal = {0, 0, 0};
    if (axis == 0) normal.x = sign;
    if (axis == 1) normal.y = sign;
    if (axis == 2) normal.z = sign;
    return true;
}

bool RaySphere(Vector3 o, Vector3 d, Vector3 c, float r, float& t) {
    Vector3 m = o - c;
    float b = Vector3::Dot(m, d);
    float cc = Vector3::Dot(m, m) - r * r;
    if (cc > 0 && b > 0) return false;
    float disc = b * b - cc;
    if (disc < 0) return false;
    t = std::max(0.0f, -b - std::sqrt(disc));
    return true;
}

float MaxAbs(Vector3 s) {
    return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

bool Intersect(const Ray& ray, Object& o, const Collider& c, float inflate, RaycastHit& hit) {
    if (c.shape == Collider::Shape::Sphere) {
        Vector3 wp, ws;
        Quaternion wr;
        o.WorldPose(wp, wr, ws);
        Vector3 center = wp + wr * Vector3::Scale(ws, c.center);
        float r = c.radius * MaxAbs(ws) + inflate;
        float t;
        if (!RaySphere(ray.origin, ray.direction, center, r, t)) return false;
        hit.distance = t;
        hit.point = ray.GetPoint(t);
        hit.normal = (hit.point - center).Normalized();
        return true;
    }
    // Into the box's unscaled local frame, so scale stays in the half extents and distances stay world units.
    Vector3 wp, s;
    Quaternion wr;
    o.WorldPose(wp, wr, s);
    Vector3 h = Vector3::Scale(c.size * 0.5f, {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    h = h + Vector3{inflate, inflate, inflate};
    Vector3 center = c.center == Vector3::Zero() ? wp : wp + wr * Vector3::Scale(s, c.center);
    // Most boxes are far from the ray: reject them by their bounding sphere before the exact test.
    {
        Vector3 m = ray.origin - center;
        float b = Vector3::Dot(m, ray.direction);
        float r2 = h.SqrMagnitude();
        if (Vector3::Dot(m, m) - b * b > r2) return false;
        if (b > 0 && Vector3::Dot(m, m) > r2) return false;  // behind the ray's origin
    }
    Quaternion inv = Quaternion::Inverse(wr);
    Vector3 lo = inv * (ray.origin - center);
    Vector3 ld = inv * ray.direction;
    float t;
    Vector3 n;
    if (!RayBox(lo, ld, h, t, n)) return false;
    hit.distance = t;
    hit.point = ray.GetPoint(t);
    hit.normal = wr * n;
    return true;
}

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, unsigned layerMask) {
    bool any = false;
    RaycastHit best;
    best.distance = maxDistance;
    ForEachCollider(layerMask, [&](Object& o, Collider& c) {
        RaycastHit h;
        if (Intersect(ray, o, c, 0.0f, h) && h.distance <= best.distance) {
            if (any && h.distance == best.distance) return;  // keep the first of equal hits
            h.object = &o;
            h.collider = &c;
            best = h;
            any = true;
        }
    });
    if (any) hit = best;
    return any;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, unsigned layerMask) {
    return SphereCastAll(ray, 0.0f, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance,
                                               unsigned layerMask) {
    std::vector<RaycastHit> out;
    ForEachCollider(layerMask, [&](Object& o, Collider& c) {
        RaycastHit h;
        // Inflating the collider by the radius is exact for spheres and close enough for boxes
        // (it rounds nothing off the corners), which errs towards reporting a hit.
        if (Intersect(ray, o, c, radius, h) && h.distance <= maxDistance) {
            h.object = &o;
            h.collider = &c;
            out.push_back(h);
        }
    });
    std::stable_sort(out.begin(), out.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

std::vector<Object*> Physics::OverlapSphere(Vector3 center, float radius, unsigned layerMask) {
    std::vector<Object*> out;
    ForEachCollider(layerMask, [&](Object& o, Collider& c) {
        Vector3 cc = o.TransformPoint(c.center);
        if (c.shape == Collider::Shape::Sphere) {
            float r = c.radius * MaxAbs(o.lossyScale());
            if (Vector3::Distance(cc, center) <= r + radius) out.push_back(&o);
            return;
        }
        Quaternion inv = Quaternion::Inverse(o.rotation());
        Vector3 s = o.lossyScale();
        Vector3 h = Vector3::Scale(c.size * 0.5f, {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        Vector3 p = inv * (center - cc);
        Vector3 q{std::clamp(p.x, -h.x, h.x), std::clamp(p.y, -h.y, h.y), std::clamp(p.z, -h.z, h.z)};
        if ((p - q).SqrMagnitude() <= radius * radius) out.push_back(&o);
    });
    return out;
}

}  // namespace cubi
