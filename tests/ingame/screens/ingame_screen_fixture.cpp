/*
 * Sets up a running shell with one air season, the shared data hub and three sounds, and gives the
 * in-game screen tests their building blocks. Screen objects are made switched off, so a test can
 * wire a screen completely before showing it. Choosing a stage points the shared data at it and
 * starts an empty score list, which has to happen before a screen that reads this data is shown.
 * The final's boards build on that choice and then receive their shots one by one.
 */
#include "tests/ingame/screens/ingame_screen_fixture.hpp"

#include <memory>

#include "data/season_data.hpp"
#include "data/season_static.hpp"
#include "data/user_data.hpp"
#include "ingame/register_types.hpp"
#include "platform/core/transform.hpp"
#include "shell/audio/audio_provider.hpp"
#include "shell/audio/tq_audio_data.hpp"

namespace ingame_testing {

void InGameScreenFixture::SetUp() {
  ShellFixture::SetUp();
  // A fatal failure in the base SetUp returns from that function only, so without this check the
  // rest would run on a half-built shell.
  if (HasFatalFailure()) return;
  registerInGameTypes();
  startShell({"win2", "failed", "click"});
  plat::GameObject& g = engine().createObject("airgunSeason01");
  g.setActive(false);
  auto* s = g.addComponent<SeasonStatic>();
  s->gameMode = TqGameMode::AirGun;
  s->finalStarLimit.assign(10, 0);
  s->clearReward = TqCost(TqCostType::coin, kClearReward);
  s->targetScoreCurve.keys = {{0, static_cast<float>(kTargetScore), 0, 0}};
  s->finalRankReward = {TqCost(TqCostType::coin, 100), TqCost(TqCostType::coin, 200), TqCost(TqCostType::coin, 300)};
  s->firstGoldReward = TqCost(TqCostType::bucks, 5);
  g.setActive(true);
  SeasonStatic::MakeList();
  auto* h = engine().createObject("DataClass").addComponent<DataClass>();
  ASSERT_EQ(DataClass::Instance(), h);
  h->DataInit();
  auto* audio = engine().createObject("Audio").addComponent<AudioProvider>();
  for (const char* name : {"win2", "failed", "click"}) {
    TqAudioData d;
    d.name = name;
    d.clip = clip(name);
    audio->audioData.push_back(d);
  }
  stepSeconds(0.6f);  // past the sounds' start-up mute window
}

plat::GameObject& InGameScreenFixture::make(const std::string& name, plat::GameObject* parent) {
  plat::GameObject& g = engine().createObject(name);
  g.setActive(false);
  if (parent) g.transform().setParent(&parent->transform());
  return g;
}

plat::Text* InGameScreenFixture::text(const std::string& name, plat::GameObject& parent) {
  plat::GameObject& g = make(name, &parent);
  // The text itself is on, but it stays hidden as long as its parent is off, so it appears
  // together with the root.
  g.setActive(true);
  return g.addComponent<plat::Text>();
}

std::vector<plat::Ref<plat::Text>> InGameScreenFixture::texts(const std::string& prefix, int count,
                                                              plat::GameObject& parent) {
  std::vector<plat::Ref<plat::Text>> out;
  for (int i = 0; i < count; ++i) out.emplace_back(text(prefix + std::to_string(i), parent));
  return out;
}

void InGameScreenFixture::selectStage(int stageNum, TqGameMode mode) {
  UserData& user = *hub().userData;
  user.recentGameMode = mode;
  user.SetRecentSeasonNum(mode, 0);
  user.SetRecentStageNum(mode, stageNum);
  std::shared_ptr<SeasonData> season = (*user.GetSeasonData(mode))[0];
  // Only missing stages are added, up to one past the chosen one. For stage 0 and an empty list
  // that is stage 0 with true and stage 1 with false; stages already there keep their state.
  for (int i = static_cast<int>(season->stageList.size()); i <= stageNum + 1; ++i)
    season->stageList.push_back(std::make_shared<StageData>(mode, i, i <= stageNum));
  data().selectedGameMode = mode;
  data().currentSeasonStatic = SeasonStatic::GetSeasonStatic(mode, 0);
  data().currentSeasonData = season;
  data().currentStageData = season->stageList[static_cast<size_t>(stageNum)];
  data().gameType = GameData::GameType::singleGame;
  // The score list is set up after the mode, season and stage are in place, and the shot counter
  // then starts again from zero.
  data().SetupScoreList();
  data().currentShotCount = 0;
}

void InGameScreenFixture::finalBoards(const std::vector<std::vector<float>>& shots, TqGameMode mode) {
  selectStage(9, mode);
  // Entry p goes to board p, with the player at 0. Lists beyond the last board are ignored, and an
  // empty list leaves its board without shots.
  for (size_t p = 0; p < shots.size() && p < data().scoreboardList.size(); ++p)
    for (float v : shots[p]) {
      data().scoreboardList[p].SetScore(v);
      step();  // each shot at its own game time
    }
}

}  // namespace ingame_testing
