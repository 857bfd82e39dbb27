#pragma once
// LevelManager: a one-shot scene loader. Load makes an object that survives
// scene changes, loads the scene asynchronously with activation held back
// until the build reaches 0.9, lets it activate, calls back when the load
// is done and removes itself.
#include <functional>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/routine.hpp"

class LevelManager : public plat::Behaviour {
 public:
  // Starts the load of scene `name`; `callback` (may be empty) runs once,
  // in a later frame, when the load has ended: the scene is loaded, or it
  // could not be (an unknown name, a scene that does not build), and the
  // scenes stay as they were. The loader object then goes away.
  static void Load(const std::string& name, std::function<void()> callback);

 private:
  plat::Routine LoadRoutine(std::string name, std::function<void()> callback);
};
