#pragma once
// Components: the behaviour attached to scene objects, and the hooks the
// engine calls on them.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/object.hpp"

namespace plat {

class GameObject;
class Transform;
class Engine;
struct TypeInfo;
class Routine;
class RoutineHandle;
namespace detail {
struct RoutineEntry;
}

class Component : public Object {
 public:
  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const;
  // The registered type of this component, or nullptr for an unregistered one.
  const TypeInfo* typeInfo() const { return typeInfo_; }

  template <class T>
  T* getComponent() const;

  // A tag that an area puts on a kind of component that it walks every frame
  // (the UI on its graphics), so that the walk knows those components
  // without asking their dynamic type. The tag is the address of a constant
  // of the area's own, so tags of different areas never clash; nullptr for
  // untagged components.
  const void* kindTag() const { return kindTag_; }

 protected:
  Component() = default;
  void setKindTag(const void* tag) { kindTag_ = tag; }

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* gameObject_ = nullptr;
  const TypeInfo* typeInfo_ = nullptr;
  const void* kindTag_ = nullptr;
};

// Which hooks a behaviour type overrides; the engine only keeps behaviours in
// the per-frame lists whose hooks do something.
enum HookBits : uint8_t {
  kHookUpdate = 1,
  kHookLateUpdate = 2,
  kHookFixedUpdate = 4,
};

// A component with the lifecycle hooks. The order for each behaviour is:
// awake (once, the first time its object is active in the hierarchy, even when
// the behaviour itself is disabled), onEnable (each time it becomes active and
// enabled), start (once, before its first update), then update / lateUpdate
// every frame and fixedUpdate at every physics step while active and enabled;
// onDisable when it stops being active and enabled; onDestroy when it is
// destroyed, if awake ran. Hooks may activate, deactivate, create and destroy
// objects, including their own.
class Behaviour : public Component {
 public:
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const { return on_; }
  // For builders: the flag before the behaviour is attached to an object.
  void setEnabledFlag(bool on) { enabled_ = on; }

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void fixedUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  // paused is true when the application goes to the background, false when it returns.
  virtual void onApplicationPause(bool /*paused*/) {}
  virtual void onApplicationQuit() {}
  // A tap or click that began on this object's collider.
  virtual void onPointerDown() {}

  // Timed routines belong to the behaviour: they stop when its object is
  // deactivated or destroyed (not when only the behaviour is disabled).
  // Starting one on an inactive object does nothing and returns an empty
  // handle. The routine runs at once up to its first wait.
  RoutineHandle startRoutine(Routine routine);
  void stopRoutine(RoutineHandle& handle);
  void stopAllRoutines();

 protected:
  Behaviour() = default;

 private:
  friend class GameObject;
  friend class Engine;
  friend struct detail::RoutineEntry;
  friend void cancel(RoutineHandle& handle);
  bool enabled_ = true;
  bool on_ = false;  // onEnable ran without a matching onDisable
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  uint8_t hooks_ = kHookUpdate | kHookLateUpdate | kHookFixedUpdate;
  int listSlot_[3] = {-1, -1, -1};
  std::vector<std::shared_ptr<detail::RoutineEntry>> routines_;
};

namespace detail {
// Works out at compile time which hooks T overrides: an inherited hook has the
// member-pointer type of Behaviour, an overriding one that of T.
template <class T>
constexpr uint8_t hookMask() {
  if constexpr (std::is_base_of_v<Behaviour, T>) {
    uint8_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Behaviour::*)()>) m |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Behaviour::*)()>) m |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Behaviour::*)()>) m |= kHookFixedUpdate;
    return m;
  } else {
    return 0;
  }
}
}  // namespace detail

}  // namespace plat
