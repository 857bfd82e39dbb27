#pragma once
// The selection screens on the dialogs' shipped scene, with the unlock
// dialog's template added to its provider, three air-rifle season records
// (a coin price each), the data hub with a fresh profile and a main machine
// that answers the screens' events.
#include <string>

#include "platform/core/game_object.hpp"
#include "tests/shell/dialogs/dialog_fixture.hpp"

class DataClass;
class UserData;
namespace plat::fsm {
class StateMachine;
}
namespace plat::ads {
class ScriptedAdSdk;
}

namespace screens_testing {

inline constexpr int kSeasonPrice = 500;
inline constexpr int kStarLimit = 8;

class ScreensFixture : public dialog_testing::DialogFixture {
 protected:
  void SetUp() override;

  // A root object of the active scene, inactive until the test activates it.
  plat::GameObject& make(const std::string& name, plat::GameObject* parent = nullptr);
  DataClass& hub() const;
  UserData& user() const;
  plat::fsm::StateMachine& machine() const { return *machine_; }
  // The copies of a template under the screen layer.
  int openCopies(const std::string& name) const;
  plat::GameObject* lastCopy(const std::string& name) const;
  // After a restart: the start flag, the settings and a hub reading the file.
  void bootAgain();

 private:
  void makeCatalogue();
  void makeMachine();
  plat::fsm::StateMachine* machine_ = nullptr;
};

// The same with a scripted advertising SDK in every engine (the rewarded
// videos play as the test scripts them) and the ad ids the handler reads.
class AdScreensFixture : public ScreensFixture {
 protected:
  void engineMade(plat::Engine& engine) override;
  void SetUp() override;

  plat::ads::ScriptedAdSdk* sdk_ = nullptr;
};

}  // namespace screens_testing
