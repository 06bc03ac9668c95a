// Identity and weak references for scene objects and components.
//
// Game objects and components are owned by their scene (objects by their parent, components by
// their object) and are destroyed at the end of the frame in which Destroy was called. Code that
// keeps a pointer to something it does not own holds a Ref<T>: it reads as null once the target
// has been destroyed, so a stale reference is a visible null, never a dangling pointer.
#pragma once

#include <memory>

namespace Kelo::Platform {

// Base of everything a Ref can point to. Not copyable: identity matters.
class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  // The token whose expiry marks this object's destruction. Thread: main only.
  std::weak_ptr<const void> LifeToken() const { return alive_; }

 private:
  std::shared_ptr<const void> alive_ = std::make_shared<char>(0);
};

// A non-owning reference that becomes null when its target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target) {
    if (target) token_ = static_cast<const Object*>(target)->LifeToken();
  }
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return ptr_ && !token_.expired() ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const Ref& x, const Ref& y) { return x.get() == y.get(); }
  friend bool operator==(const Ref& x, const T* y) { return x.get() == y; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const void> token_;
};

}  // namespace Kelo::Platform
