// In-game frames, each building its draw list headless on the game's own
// boot and main menu scenes, with the match scene the main machine adds and
// its venue:
// - the air-rifle final: the first-person rig and its camera, the paper
//   target, the five rivals shooting, the HUD and the final's scoreboard,
//   the player at the aim with the finger held, looking through the worn
//   scope (its camera drawing into the render target the round view shows);
// - the shotgun final: a pair of clays in the air, one of them broken and
//   its fragments tumbling, the rivals, the HUD and the board;
// - the bonus round with every pop-up target up.
// Aim for each: 1 % of a 16.7 ms frame (167 us).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "bench/support/bench_engine.hpp"
#include "bridge/register_types.hpp"
#include "core/game_object_provider.hpp"
#include "data/season_data.hpp"
#include "data/season_static.hpp"
#include "data/user_data.hpp"
#include "ingame/bonus/target_bonus_control.hpp"
#include "ingame/clays/fragment_control.hpp"
#include "ingame/clays/target_clay_move.hpp"
#include "ingame/gun/scope_aim_time.hpp"
#include "match/data_class.hpp"
#include "match/main_flow.hpp"
#include "platform/core/app.hpp"
#include "platform/core/input.hpp"
#include "platform/core/messages.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/time.hpp"
#include "platform/fsm/state_machine.hpp"
#include "platform/render/render_system.hpp"
#include "shell/install.hpp"

namespace {

// Registers the game's types before the engine is made.
struct Types {
  Types() { registerGameTypes(); }
};

std::vector<FragmentControl*> scene_fragments() {
  return plat::Engine::current().findAllOfType<FragmentControl>();
}

// A match of `mode` at `stageNum` of the first season, entered from the
// title through the main machine, started, and the finger pressed where an
// aim starts.
class MatchScene {
 public:
  MatchScene(TqGameMode mode, int32_t stageNum)
      : bench_(tenring::bench::BenchEngine::repositoryAssets()), mode_(mode), stageNum_(stageNum) {
    ok_ = setUp();
  }
  bool ok() const { return ok_; }
  const char* why() const { return why_; }
  plat::Engine& engine() { return bench_.engine(); }
  static plat::fsm::StateMachine* inGame() { return GameObjectProvider::GetFSM("InGame"); }
  template <class F>
  bool until(F done, int frames) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      bench_.step();
    }
    return done();
  }
  void step(int frames) { bench_.step(frames); }
  bool fail(const char* why) {
    why_ = why;
    ok_ = false;
    return false;
  }

 private:
  bool setUp() {
    installShell();
    plat::Engine& e = bench_.engine();
    if (!e.scenes().loadImmediately("boot")) return fail("the boot scene does not load");
    bench_.step(3);
    if (!e.scenes().load("title")) return fail("no main menu scene");
    if (!until([] { return machine() && machine()->activeStateName() == "title"; }, 300))
      return fail("the main menu does not reach its title state");
    DataClass* hub = DataClass::Instance();
    hub->userData->recentGameMode = mode_;
    hub->userData->SetRecentStageNum(mode_, stageNum_);
    hub->gameData.selectedGameMode = mode_;
    hub->gameData.currentSeasonStatic = SeasonStatic::GetSeasonStatic(mode_, 0);
    hub->gameData.currentSeasonData = (*hub->userData->GetSeasonData(mode_))[0];
    hub->gameData.currentStageData = std::make_shared<StageData>(mode_, stageNum_, true);
    const char* card = mode_ == TqGameMode::ShotGun     ? "SHOTGUN"
                       : mode_ == TqGameMode::AirPistol ? "AIRPISTOL"
                                                        : "AIRGUN";
    for (const char* event : {card, "SELECT_SEASON_SINGLE", "SELECT_STAGE"}) machine()->sendEvent(event);
    if (!until([] { return machine()->activeStateName() == "playSingle"; }, 600)) return fail("no match scene");
    const std::string startState = stageNum_ % 10 == 9   ? "finalStart"
                                   : stageNum_ % 10 == 3 ? "bonusStart"
                                                         : "qualifyStart";
    if (!until([&] { return inGame() && inGame()->activeStateName() == startState; }, 600))
      return fail("the match does not start");
    inGame()->sendEvent("START");
    if (!until([&] { return inGame()->activeStateName() == "aim-ready"; }, 600)) return fail("no aim");
    bench_.step(30);
    // The press that raises the gun, where a finger starts an aim.
    const plat::Screen::Size screen = plat::Screen::size();
    e.input().touchDown(1, {screen.width * 0.5f, screen.height * 0.4f});
    if (!until([&] { return inGame()->activeStateName() != "aim-ready"; }, 60)) return fail("the press does not aim");
    return true;
  }

  static plat::fsm::StateMachine* machine() { return GetMainStateMachine(); }

  Types types_;
  tenring::bench::BenchEngine bench_;
  TqGameMode mode_;
  int32_t stageNum_;
  bool ok_ = false;
  const char* why_ = "";
};

// The draw list's size, reported with each benchmark.
void countDrawn(benchmark::State& state) {
  const plat::DrawList& list = plat::RenderSystem::current().drawList();
  state.counters["items"] = static_cast<double>(list.items.size());
  state.counters["uiItems"] = static_cast<double>(list.uiItems.size());
  state.counters["cameras"] = static_cast<double>(list.cameras.size());
}

void BM_AirRifleFinalFrame(benchmark::State& state) {
  MatchScene scene(TqGameMode::AirGun, 9);
  ScopeAimTime* aimTime = scene.ok() ? DataClass::Instance()->gameData.scopeTime.get() : nullptr;
  if (scene.ok() && (!aimTime || !aimTime->isAim)) scene.fail("no scope worn, or its aim time does not run");
  if (scene.ok()) {
    scene.step(30);
    bool scoped = false;
    for (const plat::CameraPass& pass : plat::RenderSystem::current().drawList().cameras)
      scoped = scoped || !pass.target.empty();
    if (!scoped) scene.fail("the scope's camera does not draw into its target");
  }
  if (!scene.ok()) {
    state.SkipWithError(scene.why());
    return;
  }
  for (auto _ : state) {
    aimTime->gaugeTime = aimTime->gaugeFullTime;  // the held aim never runs out (which would fire)
    scene.engine().step(1.f / 60.f);
    benchmark::DoNotOptimize(plat::RenderSystem::current().drawList().items.data());
  }
  countDrawn(state);
}
BENCHMARK(BM_AirRifleFinalFrame)->Unit(benchmark::kMicrosecond);

void BM_ShotgunFinalFrame(benchmark::State& state) {
  MatchScene scene(TqGameMode::ShotGun, 9);
  // Both clays of the pair out (at 0.5 s and 0.9 s), then the first broken.
  auto clay = [](size_t slot) -> plat::GameObject* {
    const auto& slots = DataClass::Instance()->gameData.currentTargetObj;
    plat::GameObject* c = slot < slots.size() ? slots[slot].get() : nullptr;
    return c && c->getComponent<TargetClayMove>() ? c : nullptr;
  };
  if (scene.ok() && !scene.until([&] { return clay(0) && clay(1); }, 120)) scene.fail("no pair of clays flies");
  if (scene.ok()) plat::sendMessage(*clay(0), "HitTarget");
  if (scene.ok() && !scene.until([] { return !scene_fragments().empty(); }, 10)) scene.fail("the clay does not break");
  if (!scene.ok()) {
    state.SkipWithError(scene.why());
    return;
  }
  TargetClayMove* flying = clay(1) ? clay(1)->getComponent<TargetClayMove>() : nullptr;
  for (auto _ : state) {
    // The clay hangs in the air and the pieces live on: every frame alike.
    if (flying) flying->gravity = 0, flying->upSpeed = 0;
    for (FragmentControl* f : scene_fragments())
      for (float& death : f->lifeArray)
        if (death >= 0) death = plat::Time::time() + 1;
    scene.engine().step(1.f / 60.f);
    benchmark::DoNotOptimize(plat::RenderSystem::current().drawList().items.data());
  }
  countDrawn(state);
}
BENCHMARK(BM_ShotgunFinalFrame)->Unit(benchmark::kMicrosecond);

void BM_BonusFrame(benchmark::State& state) {
  MatchScene scene(TqGameMode::AirGun, 3);
  std::vector<TargetBonusControl*> targets;
  if (scene.ok()) {
    for (TargetBonusControl* t : scene.engine().findAllOfType<TargetBonusControl>())
      if (t->fsm) t->fsm->sendEvent("START");
    scene.step(30);
    for (TargetBonusControl* t : scene.engine().findAllOfType<TargetBonusControl>())
      if (t->targetState == TargetBonusControl::TargetState::Active) targets.push_back(t);
    if (targets.size() < 8) scene.fail("not every target of the set is up");
  }
  if (!scene.ok()) {
    state.SkipWithError(scene.why());
    return;
  }
  for (auto _ : state) {
    for (TargetBonusControl* t : targets) t->targetEndTime = plat::Time::time() + 10;  // none sinks
    scene.engine().step(1.f / 60.f);
    benchmark::DoNotOptimize(plat::RenderSystem::current().drawList().items.data());
  }
  state.counters["targetsUp"] = static_cast<double>(targets.size());
  countDrawn(state);
}
BENCHMARK(BM_BonusFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
