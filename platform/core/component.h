// Base of everything that can be attached to a scene object (behaviours, UI elements, paths).
#pragma once

namespace cubi {

class Object;

class Component {
  public:
    virtual ~Component() = default;
    Object& gameObject() const { return *owner_; }
    Object* owner() const { return owner_; }

  private:
    friend class Object;
    Object* owner_ = nullptr;
};

}  // namespace cubi
