#pragma once
// TqObject: the lifecycle base of screens, dialogs, overlays and effects.
// Startup, Quit and Kill replace plain activation, deactivation and
// destruction for objects that need more (an exit animation, a pool); the
// registry (GameObjectProvider) calls them when an object has one and falls
// back to plain activation otherwise. Three channels report the start, the
// impact frame and the end of the object's animation; animation events raise
// them.
#include <string>

#include "core/events.hpp"
#include "platform/core/component.hpp"
#include "platform/core/routine.hpp"
#include "platform/core/value.hpp"

namespace plat {
class GameObject;
}

class TqObject : public plat::Behaviour {
 public:
  TqAction<> OnActionStart;
  TqAction<> OnActionImpact;
  TqAction<> OnActionEnd;
  // When set, Quit hides the object at the end of the current frame.
  bool isQuitUsingCoroutine = false;

  // Enables the component and activates its object.
  virtual void Startup();
  // `arg` is whatever the caller passes (often a text); the base ignores it
  // and calls Startup().
  virtual void Startup(const plat::Value& arg);
  // Deactivates the object, at once or (isQuitUsingCoroutine) at the end of
  // the frame.
  virtual void Quit();
  // Destroys the object: 0.001 s of game time later while the game runs,
  // at the end of this frame while the time scale is 0 (a delay would never
  // run out then).
  virtual void Kill();
  // Each waits until the end of the frame and deactivates the object.
  virtual plat::Routine StartupCoroutine();
  virtual plat::Routine QuitCoroutine();
  virtual void Message(const std::string& msg);
  virtual void Pause();
  virtual void Resume();
  // A value by key; the base has none and gives the empty value.
  virtual plat::Value GetValue(const std::string& arg);
  // GetValue as a T: the zero value of T when the value is empty or of
  // another type.
  template <class T>
  T GetValue(const std::string& arg) {
    plat::Value v = GetValue(arg);
    if (const T* t = std::get_if<T>(&v)) return *t;
    return T{};
  }

  void ActionStart() { OnActionStart.doAction(); }
  void ActionImpact() { OnActionImpact.doAction(); }
  void ActionEnd() { OnActionEnd.doAction(); }
};

// Destroys `obj` the way Kill does: 0.001 s later while the time scale is
// above 0, at the end of this frame while it is 0.
void TqKillGameObject(plat::GameObject& obj);

// Activates on Startup and plays the default clip of the object's legacy
// animation when it has one; Quit deactivates at once.
class TqSimpleObject : public TqObject {
 public:
  using TqObject::Startup;
  void Startup() override;
  void Quit() override;
};

// A TqObject that carries an id set in the scene.
class TqObjectWithID : public TqObject {
 public:
  std::string objectID;
};

// Not a TqObject: lets animation events and buttons switch their object off.
class TqObjectTurn : public plat::Behaviour {
 public:
  void TurnOff();
};
