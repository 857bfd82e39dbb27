#pragma once
// Component types shared by the engine-core tests, and the fixture that
// registers them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/routine.hpp"
#include "platform/core/template.hpp"
#include "tests/support/engine_fixture.hpp"

namespace coretest {

// What happened, in order, as "label:hook" entries; one log per engine.
std::vector<std::string>& events();
void clearEvents();
int countOf(std::string_view entry);
// The entries that start with `prefix`.
std::vector<std::string> eventsFrom(std::string_view prefix);
// Index of the first entry equal to `entry`, or -1.
int indexOf(std::string_view entry);

// Logs each hook and runs the action set for it, if any. An object built
// inactive lets a test set the actions before awake runs.
class Recorder : public plat::Behaviour {
 public:
  using Action = std::function<void(Recorder&)>;
  std::string label;  // names the entries; the object's name when empty
  // Physics steps are counted; they are logged only when asked, so that logs
  // of frame hooks do not depend on how many steps a frame holds.
  bool logFixed = false;
  int fixedUpdates = 0;
  Action atAwake, atEnable, atStart, atUpdate, atLateUpdate, atFixedUpdate, atDisable, atDestroy;

  void awake() override { run("awake", atAwake); }
  void onEnable() override { run("onEnable", atEnable); }
  void start() override { run("start", atStart); }
  void update() override { run("update", atUpdate); }
  void lateUpdate() override { run("lateUpdate", atLateUpdate); }
  void fixedUpdate() override {
    ++fixedUpdates;
    if (logFixed) note("fixedUpdate");
    if (atFixedUpdate) atFixedUpdate(*this);
  }
  void onDisable() override { run("onDisable", atDisable); }
  void onDestroy() override { run("onDestroy", atDestroy); }

  void note(std::string_view what);
  std::string entry(std::string_view what) const;

 private:
  void run(std::string_view hook, const Action& action) {
    note(hook);
    if (action) action(*this);
  }
};

// Only overrides update, so it sits in the update list alone.
class UpdateOnly : public plat::Behaviour {
 public:
  int updates = 0;
  void update() override { ++updates; }
};

// Fields of every kind a data file sets.
class Holder : public plat::Component {
 public:
  int count = 0;
  float speed = 0;
  std::string text;
  bool flag = false;
  plat::Vec3 offset{0.f};
  plat::Ref<plat::GameObject> target;
  plat::Ref<Holder> peer;
  std::vector<plat::Ref<plat::GameObject>> targets;
  plat::Template prototype;
};

struct Price {
  int32_t amount = 0;
  std::string currency;
};

// Operations called by name.
class Calculator : public plat::Component {
 public:
  int pokes = 0;
  int32_t add(int32_t a, int32_t b) { return a + b; }
  float half(float v) { return v / 2; }
  std::string greet(std::string who) { return "hello " + who; }
  bool isEven(int32_t v) const { return v % 2 == 0; }
  void poke() { ++pokes; }
  Price price(int32_t amount) { return {amount, "gold"}; }
};

// Two receivers of the same message, and one that takes an argument.
class Pinger : public plat::Component {
 public:
  int pings = 0;
  int level = 0;
  void ping() { ++pings; }
  void setLevel(int32_t v) { level = v; }
};
class Echo : public plat::Component {
 public:
  int pings = 0;
  void ping() { ++pings; }
};

void registerTestTypes();

// An engine fixture with the test types registered.
class CoreTest : public tenring::testing::EngineFixture {
 protected:
  void SetUp() override {
    registerTestTypes();
    EngineFixture::SetUp();
    clearEvents();
  }
  // A new object that runs nothing until the test activates it.
  plat::GameObject& inactiveObject(std::string name) {
    plat::GameObject& g = engine().createObject(std::move(name));
    g.setActive(false);
    return g;
  }
};

// A fixture whose engine reads the test's own data files.
class DataTest : public CoreTest {
 protected:
  void configure(plat::EngineOptions& o) override { o.assetDir = scratchAssetDir(); }
};

}  // namespace coretest
