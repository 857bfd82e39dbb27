#pragma once
// A shell engine with the data hub on a fresh profile and an air-rifle
// season record, for the in-game screens: helpers build screen pieces in
// code and put the match state where a test needs it.
#include <string>
#include <vector>

#include "match/data_class.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/text.hpp"
#include "tests/shell/shell_fixture.hpp"

namespace ingame_testing {

inline constexpr int kTargetScore = 50;
inline constexpr int kClearReward = 120;

class InGameScreenFixture : public tenring::testing::ShellFixture {
 protected:
  void SetUp() override;

  DataClass& hub() const { return *DataClass::Instance(); }
  GameData& data() const { return hub().gameData; }
  // An inactive object (under parent when given).
  plat::GameObject& make(const std::string& name, plat::GameObject* parent = nullptr);
  plat::Text* text(const std::string& name, plat::GameObject& parent);
  std::vector<plat::Ref<plat::Text>> texts(const std::string& prefix, int count, plat::GameObject& parent);

  // A qualification (or final, at stage 9) of season 0 of a discipline.
  void selectStage(int stageNum, TqGameMode mode = TqGameMode::AirGun);
  // A final of six boards with these round shots.
  void finalBoards(const std::vector<std::vector<float>>& shots, TqGameMode mode = TqGameMode::AirGun);
};

}  // namespace ingame_testing
