// Generation-checked references to scene objects: a destroyed object's reference reads as null.
#pragma once

#include <cstdint>

namespace cubi {

class Object;

class ObjectRef {
  public:
    ObjectRef() = default;
    ObjectRef(const Object* object);  // NOLINT: implicit from a live object, like a plain pointer
    Object* get() const;
    Object* operator->() const { return get(); }
    Object& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef& o) const { return index_ == o.index_ && generation_ == o.generation_; }
    void Reset() { index_ = 0, generation_ = 0; }
    std::uint32_t index() const { return index_; }
    std::uint32_t generation() const { return generation_; }

  private:
    friend class World;
    ObjectRef(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}
    std::uint32_t index_ = 0;       // slot in the world's table; 0 is never used
    std::uint32_t generation_ = 0;  // bumped each time the slot is freed
};

}  // namespace cubi
