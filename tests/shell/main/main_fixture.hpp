#pragma once
// The main scene as the controller needs it: a "title" scene (and "other",
// the same content under another name) with the registry over the screen and
// overlay layers, the exit dialogue's template, the resource catalogue with
// the daily gift, the "loading" overlay and the toaster, the main state
// machine and the controller; the data hub and the ad handler on the
// scripted ad layer are made by code, on a fixed clock.
#include <string>

#include "platform/ads/scripted_ad_sdk.hpp"
#include "platform/core/engine.hpp"
#include "platform/time/date_time.hpp"
#include "tests/shell/shell_fixture.hpp"

class DataClass;
class GameControl;
namespace plat {
class GameObject;
namespace fsm {
class StateMachine;
}
}  // namespace plat

namespace main_testing {

// Takes the by-name messages the back key sends and records them as
// "<object>.BackEvent" and "<object>.ButtonActSelect(<n>)".
struct BackProbe : plat::Behaviour {
  static std::vector<std::string>& journal();
  void BackEvent() { journal().push_back(name() + ".BackEvent"); }
  void ButtonActSelect(int32_t n) { journal().push_back(name() + ".ButtonActSelect(" + std::to_string(n) + ")"); }
};

class MainFixture : public tenring::testing::ShellFixture {
 protected:
  void engineMade(plat::Engine& engine) override;
  void SetUp() override;
  void TearDown() override;

  // Loads the scene (replacing the loaded ones), makes the settings, the
  // data hub and, with `ads`, the ad handler past its start-up.
  void openScene(const std::string& name = "title", bool ads = false);
  GameControl& control() const;
  DataClass& hub() const;
  plat::fsm::StateMachine& machine() const;
  plat::GameObject& screenLayer() const;
  plat::GameObject& overlayLayer() const;
  // The local date and time of the device clock from now on (UTC+0).
  void setClock(plat::DateTime localNow);

  // An object under `parent` with a tag and a BackProbe.
  plat::GameObject& probe(const std::string& name, const std::string& tag, plat::GameObject& parent);
  // The active direct children of the layer whose name starts with `prefix`.
  int countOpen(const plat::GameObject& layer, const std::string& prefix) const;
  bool profileSaved() const;
  void forgetSave() const;

  plat::ads::ScriptedAdSdk* sdk_ = nullptr;
};

}  // namespace main_testing
