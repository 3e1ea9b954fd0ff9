// Ray casts and overlap queries against the box and sphere colliders of active objects.
#pragma once

#include <vector>

#include "platform/core/components.h"
#include "platform/math/ray.h"

namespace cubi {

class Object;

struct RaycastHit {
    float distance = 0;
    Vector3 point;
    Vector3 normal;
    Object* object = nullptr;
    Collider* collider = nullptr;
};

class Physics {
  public:
    static constexpr unsigned kAllLayers = 0xFFFFFFFFu;
    // Nearest hit within maxDistance among colliders on layers in layerMask.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1e30f,
                        unsigned layerMask = kAllLayers);
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = 1e30f,
                                              unsigned layerMask = kAllLayers);
    // Every collider a sphere of the radius touches while swept along the ray, nearest first.
    static std::vector<RaycastHit> SphereCastAll(const Ray& ray, float radius, float maxDistance = 1e30f,
                                                 unsigned layerMask = kAllLayers);
    static std::vector<Object*> OverlapSphere(Vector3 center, float radius, unsigned layerMask = kAllLayers);
};

}  // namespace cubi
