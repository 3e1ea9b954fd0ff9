// Object hierarchy, activity and transform arithmetic.
#include "platform/core/object.h"

#include <algorithm>

#include "platform/core/camera.h"
#include "platform/core/world.h"

namespace cubi {

// Implements the scene hierarchy: attaching components, spreading the active flag, re-parenting,
// and converting between local and world transforms. Only local values are stored, so world
// getters walk up the parents on each call and world setters convert back through the parent. A
// link is held on both sides, as the child's parent_ and as an entry in the parent's children_ or
// the world's roots_, and SetParent() changes the two together.
Object::~Object() = default;

void Object::Attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    // Runs last, so that anything registration triggers can already use gameObject() and find the
    // component through Get().
    if (auto* b = dynamic_cast<Behaviour*>(raw)) World::Current().RegisterBehaviour(b);
}

Renderer& Object::AddRenderer() {
    if (!renderer) renderer = std::make_unique<Renderer>();
    return *renderer;
}

Collider& Object::AddCollider() {
    if (!collider) collider = std::make_unique<Collider>();
    return *collider;
}

Camera& Object::AddCamera() {
    if (!camera) camera = std::make_unique<Camera>();
    // viewMatrix() and ViewportToWorldPoint() take the camera's pose from this pointer; without it
    // the camera acts as if at the origin.
    camera->owner = this;
    return *camera;
}

void Object::SetActive(bool active) {
    activeSelf_ = active;
    Object* p = parent();
    RefreshActiveInHierarchy(p ? p->activeInHierarchy_ : true);
}

void Object::RefreshActiveInHierarchy(bool parentActive) {
    // A child whose own flag is off gets false before and after its parent changes, so the walk
    // stops there and its subtree is left alone.
    bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) {
        // Children may still differ if they were re-parented; only recurse when something changed.
        return;
    }
    activeInHierarchy_ = now;
    for (const auto& c : children_)
        if (Object* o = c.get()) o->RefreshActiveInHierarchy(now);
}

Object* Object::GetChild(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(i)].get();
}

Object* Object::FindChild(std::string_view path) const {
    const Object* cur = this;
    while (!path.empty() && cur) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        // The first child with a matching name is taken and there is no backtracking. With two
        // children named A and B only under the second, "A/B" gives null. An empty path gives this
        // object.
        for (const auto& c : cur->children_) {
            Object* o = c.get();
            if (o && o->name_ == part) {
                next = o;
                break;
            }
        }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Object*>(cur);
}

Object* Object::root() {
    Object* o = this;
    while (Object* p = o->parent()) o = p;
    return o;
}

void Object::SetParent(Object* newParent, bool worldPositionStays) {
    World& w = World::Current();
    if (newParent == this) return;
    for (Object* a = newParent; a; a = a->parent())
        if (a == this) return;  // would make a cycle
    // The world pose must be read before the links change, because it is computed through the old
    // parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    Object* old = parent();
    // With worldPositionStays set, the same parent is not an early exit: the object is removed and
    // appended again, becoming the last child.
    if (old == newParent) {
        if (!worldPositionStays) return;
    }
    if (old) {
        auto& sib = old->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), self_), sib.end());
    } else {
        auto& roots = w.roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), self_), roots.end());
    }
    parent_ = newParent ? newParent->self_ : ObjectRef{};
    if (newParent)
        newParent->children_.push_back(self_);
    else
        w.roots_.push_back(self_);
    if (worldPositionStays) {
        // These setters convert through parent(), so they must follow the relinking above.
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3::One();
        // Divides per axis so that lossyScale() comes out unchanged: world scale 3 under parent
        // scale 2 gives local 1.5. An axis where the parent's scale is zero takes the world value
        // as it is.
        localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                       ps.z != 0 ? ws.z / ps.z : ws.z};
    }
    bool parentActive = newParent ? newParent->activeInHierarchy_ : true;
    bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) RefreshActiveInHierarchy(parentActive);
}

void Object::WorldPose(Vector3& pos, Quaternion& rot, Vector3& scale) const {
    pos = localPosition_;
    rot = localRotation_;
    scale = localScale_;
    for (Object* p = parent(); p; p = p->parent()) {
        const Quaternion& pr = p->localRotation_;
        const Vector3& ps = p->localScale_;
        // Board parents sit at the origin unrotated and unscaled; skip the arithmetic for them.
        bool plain = pr.w == 1.0f && ps.x == 1.0f && ps.y == 1.0f && ps.z == 1.0f;
        if (plain) {
            pos += p->localPosition_;
        } else {
            // Each step lifts the pose from p's space into the space of p's parent. With p at
            // (10,0,0), unrotated and scaled by 2, a child at (1,0,0) becomes (12,0,0).
            pos = p->localPosition_ + pr * Vector3::Scale(ps, pos);
            rot = pr * rot;
            scale = Vector3::Scale(ps, scale);
        }
    }
}

Vector3 Object::TransformPoint(Vector3 local) const {
    Vector3 p, s;
    Quaternion r;
    WorldPose(p, r, s);
    return p + r * Vector3::Scale(s, local);
}

Vector3 Object::position() const {
    Object* p = parent();
    if (!p) return localPosition_;
    return p->TransformPoint(localPosition_);
}

Quaternion Object::rotation() const {
    Quaternion r = localRotation_;
    for (Object* p = parent(); p; p = p->parent()) r = p->localRotation_ * r;
    return r;
}

Vector3 Object::lossyScale() const {
    Vector3 s = localScale_;
    // Multiplies axis by axis and ignores rotation, so under a rotated, unevenly scaled parent
    // this is only an approximation; localToWorldMatrix() keeps the skew.
    for (Object* p = parent(); p; p = p->parent()) s = Vector3::Scale(p->localScale_, s);
    return s;
}

Matrix4x4 Object::localToWorldMatrix() const {
    Matrix4x4 m = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    for (Object* p = parent(); p; p = p->parent())
        m = Matrix4x4::TRS(p->localPosition_, p->localRotation_, p->localScale_) * m;
    return m;
}

Vector3 Object::InverseTransformPoint(Vector3 world) const {
    return worldToLocalMatrix().MultiplyPoint3x4(world);
}

void Object::SetPosition(Vector3 world) {
    Object* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
}

void Object::SetRotation(Quaternion world) {
    Object* p = parent();
    // World rotation is parent times local, so the parent's inverse goes on the left.
    localRotation_ = p ? Quaternion::Inverse(p->rotation()) * world : world;
}

void Object::Translate(Vector3 delta, Space space) {
    // Self turns delta to the object's axes but does not scale it, so the distance is still in
    // world units.
    if (space == Space::Self)
        SetPosition(position() + rotation() * delta);
    else
        SetPosition(position() + delta);
}

void Object::Rotate(Vector3 eulerDeg, Space space) {
    Quaternion q = Quaternion::Euler(eulerDeg);
    // Multiplying on the right turns about the object's own axes; on the left, as below, about the
    // world's.
    if (space == Space::Self)
        localRotation_ = localRotation_ * q;
    else
        SetRotation(q * rotation());
}

void Object::RotateAround(Vector3 point, Vector3 axis, float deg) {
    Quaternion q = Quaternion::AngleAxis(deg, axis);
    Vector3 p = position();
    // Turns the offset from point, not the position itself: half a turn about up around (1,0,0)
    // takes (3,0,0) to (-1,0,0).
    SetPosition(point + q * (p - point));
    SetRotation(q * rotation());
}

void Object::LookAt(Vector3 target, Vector3 up) {
    Vector3 d = target - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation is kept.
    if (d.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, up));
}

}  // namespace cubi
