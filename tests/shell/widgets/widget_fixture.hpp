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

// A TqObject that records its start-ups (with the text argument) and quits.
struct LifeProbe : TqObject {
  std::vector<std::string> calls;
  void Startup() override;
  void Startup(const plat::Value& arg) override;
  void Quit() override;
  void Kill() override;
};

// Takes the by-name messages "Hit"() and "HitWith"(text).
struct MessageProbe : plat::Behaviour {
  std::vector<std::string> got;
  void Hit() { got.push_back("Hit"); }
  void HitWith(const std::string& arg) { got.push_back("HitWith(" + arg + ")"); }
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
  // An object built from a description as scene data builds it, so that it
  // can serve as a template object.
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
  // The data hub with a fresh profile, as start-up leaves it.
  DataClass& hub();

  int warnings(const std::string& fragment) const { return countLogged(plat::LogLevel::Warning, fragment); }

 private:
  DataClass* hub_ = nullptr;
};

}  // namespace widget_testing
