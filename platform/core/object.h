// Scene objects: name, tag, layer, active flag, hierarchy and transform, plus the components attached
// to them. World positions are derived from the parent chain when asked for.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/camera.h"
#include "platform/core/components.h"
#include "platform/core/handle.h"
#include "platform/math/matrix.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace cubi {

// Holds one node of the scene: its identity, active state, place in the hierarchy, transform and
// attached parts. Other nodes are reached through ObjectRef handles, which have to be resolved and
// may read as null, while components belong to the node through unique_ptr. Behaviours and other
// components enter through Add(), which passes them to Attach() to be given their owner, and are
// found again by dynamic type with Get() and GetAll().
enum class Space { Self, World };

// Cannot be copied, since components point back to their owner and self_ identifies one object.
// The constructor is private, so creation is left to the friend classes.
class Object {
  public:
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Identity
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::string tag = "Untagged";
    int layer = 0;  // 0..31, matched against camera culling masks and ray cast layer masks
    ObjectRef ref() const { return self_; }
    bool surviveLoads = false;

    // Activity
    bool activeSelf() const { return activeSelf_; }
    // Reads a stored flag, so it is cheap to ask each frame, unlike the world transform getters.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Hierarchy
    Object* parent() const { return parent_.get(); }
    void SetParent(Object* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Object* GetChild(int i) const;
    // Entries are handles rather than pointers, so resolve each one and check for null before
    // using it.
    const std::vector<ObjectRef>& children() const { return children_; }
    // Finds a descendant by "A/B/C" relative to this object, active or not.
    Object* FindChild(std::string_view path) const;
    Object* root();

    // Transform, local
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    // The local setters only store the value. Nothing derived is cached, so this object and its
    // descendants show the change at the next world query.
    void SetLocalPosition(Vector3 p) { localPosition_ = p; }
    void SetLocalRotation(Quaternion q) { localRotation_ = q; }
    void SetLocalScale(Vector3 s) { localScale_ = s; }
    Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 deg) { localRotation_ = Quaternion::Euler(deg); }

    // Transform, world
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void SetPosition(Vector3 world);
    void SetRotation(Quaternion world);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
    Vector3 forward() const { return rotation() * Vector3::Forward(); }
    Vector3 right() const { return rotation() * Vector3::Right(); }
    Vector3 up() const { return rotation() * Vector3::Up(); }
    Matrix4x4 localToWorldMatrix() const;
    // Builds and inverts the whole chain's matrix on each call; keep the result when converting
    // many points.
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(Vector3 local) const;
    // World position, rotation and (lossy) scale in one walk up the parent chain.
    void WorldPose(Vector3& position, Quaternion& rotation, Vector3& scale) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    // Applies rotation only, so neither position nor scale affects the result; use
    // TransformPoint() for places.
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    void Translate(Vector3 delta, Space space = Space::Self);
    void Rotate(Vector3 eulerDeg, Space space = Space::Self);
    // Rotates the object about the axis through point by deg (position and orientation).
    void RotateAround(Vector3 point, Vector3 axis, float deg);
    void LookAt(Vector3 target, Vector3 up = Vector3::Up());

    // Data components (at most one of each)
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<Collider> collider;
    // Create it through AddCamera(), which also sets the camera's owner.
    std::unique_ptr<Camera> camera;
    std::unique_ptr<Light> light;
    std::unique_ptr<ParticleSystem> particles;
    std::unique_ptr<TextMesh> textMesh;
    Renderer& AddRenderer();
    Collider& AddCollider();
    Camera& AddCamera();

    // Behaviours and other components
    template <class T, class... Args>
    T* Add(Args&&... args);
    template <class T>
    T* Get() const;
    template <class T>
    std::vector<T*> GetAll() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class World;
    friend class ObjectRef;
    Object() = default;
    void Attach(std::unique_ptr<Component> c);
    void RefreshActiveInHierarchy(bool parentActive);

    std::string name_;
    // This object's own handle. SetParent() searches for it in the old sibling list and stores it
    // in the new one.
    ObjectRef self_;
    // Null for a root object, which is then listed in the world's roots_.
    ObjectRef parent_;
    std::vector<ObjectRef> children_;
    bool activeSelf_ = true;
    // Cached as the parent's value and activeSelf_ together. RefreshActiveInHierarchy() maintains
    // it, so change activeSelf_ through SetActive().
    bool activeInHierarchy_ = true;
    bool pendingDestroy_ = false;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    // Kept in the order of attachment, which decides what Get() finds first.
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T* Object::Add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    // Taken before the move empties c. The caller gets a non-owning pointer; the object keeps the
    // component.
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
}

template <class T>
T* Object::Get() const {
    // The dynamic cast lets T be a base class, and the earliest attached match wins.
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Object::GetAll() const {
    std::vector<T*> out;
    // Gives matches in attachment order, or an empty vector when there are none.
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

}  // namespace cubi
