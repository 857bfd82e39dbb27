#pragma once
// Base of everything that lives in a scene, and the weak handle that refers to it.
#include <cstdint>
#include <memory>

namespace plat {

class Object;

namespace detail {
// Shared between an object and every handle to it. The engine clears `object`
// when the object is really destroyed, so handles see the death without
// touching freed memory.
struct Life {
  Object* object = nullptr;
};
}  // namespace detail

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // False once the engine has destroyed the object (at the end of the frame
  // in which destroy() was asked for, or when its delay ran out).
  bool alive() const { return life_->object != nullptr; }
  // True from the moment destroy() was asked for.
  bool destroyRequested() const { return destroyRequested_; }
  uint64_t instanceId() const { return id_; }
  const std::shared_ptr<detail::Life>& life() const { return life_; }

 protected:
  Object();

 private:
  friend class Engine;
  friend class GameObject;
  std::shared_ptr<detail::Life> life_;
  uint64_t id_;
  bool destroyRequested_ = false;
};

// A weak handle: get() returns nullptr once its object is destroyed. Two
// handles are equal when they name the same object (or are both empty).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) life_ = static_cast<const Object*>(p)->life();
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return life_ && life_->object ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  // True when the handle was set to an object, alive or not: the
  // "(now destroyed) reference" that some lists keep.
  bool wasSet() const { return life_ != nullptr; }
  void reset() {
    life_.reset();
    ptr_ = nullptr;
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  std::shared_ptr<detail::Life> life_;
  T* ptr_ = nullptr;
};

}  // namespace plat
