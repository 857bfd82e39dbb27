#pragma once
// The shell's engine with the widgets' helpers: objects made by code or from
// descriptions, a registry of named objects, a main state machine for the
// menus and the data hub, and probes that record what they were asked.
#include <memory>
#include <string>
#include <vector>

#include "core/tq_object.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/button.hpp"
#include "tests/shell/shell_fixture.hpp"

class DataClass;
class GameObjectProvider;

namespace plat::fsm {
class StateMachine;
}

namespace widget_testing {

// A TqObject that records its start-ups (with the text argument), quits and
// kills. The record outlives the object (keep a copy of the pointer).
struct LifeProbe : TqObject {
  std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>();
  void Startup() override;
  void Startup(const plat::Value& arg) override;
  void Quit() override;
  void Kill() override;
};

// Takes the by-name messages "Hit"() and "HitWith"(text), recording
// "<object>.Hit" and "<object>.HitWith(<text>)" in `journal` when set.
struct MessageProbe : plat::Behaviour {
  std::vector<std::string>* journal = nullptr;
  void Hit() { note("Hit"); }
  void HitWith(const std::string& arg) { note("HitWith(" + arg + ")"); }
  void note(const std::string& what) {
    if (journal) journal->push_back(name() + "." + what);
  }
};

// Registers the probes (after the shell's types).
void registerProbes();

class WidgetFixture : public tenring::testing::ShellFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A root of the active scene, or a child of `parent`. An inactive object
  // gets its components before any of their hooks run.
  plat::GameObject& make(const std::string& name, bool active = true, plat::GameObject* parent = nullptr);
  // An object built from a description as scene data builds it, and named
  // as described, so that it can serve as a template object.
  plat::GameObject& build(const std::string& json);
  // An inactive object with an engine button and T; `setup` fills T's fields
  // before the object is activated (and T's hooks run).
  template <class T, class F>
  T& button(const std::string& name, F setup, bool activate = true) {
    plat::GameObject& g = make(name, false);
    g.addComponent<plat::Button>();
    T* t = g.addComponent<T>();
    setup(*t);
    if (activate) g.setActive(true);
    return *t;
  }
  template <class T>
  T& button(const std::string& name) {
    return button<T>(name, [](T&) {});
  }
  // Clicks the engine button on the component's object.
  static void press(plat::Component& c);

  // The registry, with `objects` registered under their names.
  GameObjectProvider& registry(const std::vector<plat::GameObject*>& objects);
  // A main state machine (states title, airgun, shotgun, airpistol, shop,
  // vs, stray) installed for the menus and entered in `state`.
  plat::fsm::StateMachine& mainMachine(const std::string& state);
  // The engine's data hub, made with a fresh profile (as start-up leaves
  // it) when there is none.
  DataClass& hub();

  int warnings(const std::string& fragment) const { return countLogged(plat::LogLevel::Warning, fragment); }
};

}  // namespace widget_testing
