#pragma once
// Components of the engine's demo scene: things that move by themselves, so
// the frame loop, routines and time can be seen working.
#include "platform/core/engine.hpp"
#include "platform/core/routine.hpp"
#include "platform/core/template.hpp"

#include <string>

namespace demo {

// Turns its object about its own axis, `speed` degrees a second of game time.
class Spinner : public plat::Behaviour {
 public:
  plat::Vec3 speed{0.f, 0.f, 90.f};
  void update() override;
};

// Moves its object back and forth between two points with a timed routine.
class Shuttle : public plat::Behaviour {
 public:
  plat::Vec3 from{-3.f, 0.f, 0.f};
  plat::Vec3 to{3.f, 0.f, 0.f};
  float legSeconds = 1.5f;
  float pauseSeconds = 0.5f;
  int legs = 0;  // legs travelled so far
  void onEnable() override;

 private:
  plat::Routine run();
};

// Circles round its parent.
class Orbiter : public plat::Behaviour {
 public:
  float radius = 1.5f;
  float degreesPerSecond = 120.f;
  void update() override;

 private:
  float angle_ = 0;
};

// Shows the localized text of `key` in the Text on its object, again after
// each language change; a tap on the screen switches between English and
// Korean and plays the AudioSource on its object.
class LocalizedLabel : public plat::Behaviour {
 public:
  std::string key = "demoTitle";
  void onEnable() override;
  void update() override;
  void OnLocalize();
};

// Spawns a pooled copy of its spark template at a random place every
// `interval` seconds and gives each one back to the pool after `life`
// seconds. The scene names the template ("spark"); without one the fountain
// logs a warning and spawns nothing.
class SparkFountain : public plat::Behaviour {
 public:
  std::string poolName = "demoSparks";
  plat::Template spark;
  float interval = 0.4f;
  float life = 1.2f;
  plat::Vec2 area{8.f, 4.f};
  int spawned = 0;
  void onEnable() override;

 private:
  plat::Routine run();
};

// Quits the application when the back key is pressed, as the back key of
// a phone's first screen does.
class QuitOnBack : public plat::Behaviour {
 public:
  void update() override;
};

// Registers the demo types once.
void registerTypes();

}  // namespace demo
