// One in-game frame of the air-rifle final, building its draw list
// headless: the game's own boot and main menu scenes, the match scene added
// by the main machine with its venue, the first-person rig and its camera,
// the paper target, the five rivals shooting, the HUD and the final's
// scoreboard, the player at the aim with the finger held, looking through
// the worn scope (its camera drawing into the render target the round view
// shows). Aim: 1 % of a 16.7 ms frame (167 us).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "bench/support/bench_engine.hpp"
#include "bridge/register_types.hpp"
#include "core/game_object_provider.hpp"
#include "data/season_data.hpp"
#include "data/season_static.hpp"
#include "data/user_data.hpp"
#include "ingame/gun/scope_aim_time.hpp"
#include "match/data_class.hpp"
#include "match/main_flow.hpp"
#include "platform/core/app.hpp"
#include "platform/core/input.hpp"
#include "platform/core/scene.hpp"
#include "platform/fsm/state_machine.hpp"
#include "platform/render/render_system.hpp"
#include "shell/install.hpp"

namespace {

// Registers the game's types before the engine is made.
struct Types {
  Types() { registerGameTypes(); }
};

class FinalScene {
 public:
  FinalScene() : bench_(tenring::bench::BenchEngine::repositoryAssets()) { ok_ = setUp(); }
  bool ok() const { return ok_; }
  const char* why() const { return why_; }
  plat::Engine& engine() { return bench_.engine(); }

 private:
  bool setUp() {
    installShell();
    plat::Engine& e = bench_.engine();
    if (!e.scenes().loadImmediately("boot")) return fail("the boot scene does not load");
    bench_.step(3);
    if (!e.scenes().load("title")) return fail("no main menu scene");
    if (!until([] { return machine() && machine()->activeStateName() == "title"; }, 300))
      return fail("the main menu does not reach its title state");
    // The final of the first season: stage position 9.
    DataClass* hub = DataClass::Instance();
    hub->userData->recentGameMode = TqGameMode::AirGun;
    hub->userData->recentAirgunStageNum = 9;
    hub->gameData.selectedGameMode = TqGameMode::AirGun;
    hub->gameData.currentSeasonStatic = SeasonStatic::GetSeasonStatic(TqGameMode::AirGun, 0);
    hub->gameData.currentSeasonData = (*hub->userData->airgunSeason)[0];
    hub->gameData.currentStageData = std::make_shared<StageData>(TqGameMode::AirGun, 9, true);
    for (const char* event : {"AIRGUN", "SELECT_SEASON_SINGLE", "SELECT_STAGE"}) machine()->sendEvent(event);
    if (!until([] { return machine()->activeStateName() == "playSingle"; }, 600)) return fail("no match scene");
    auto inGame = [] { return GameObjectProvider::GetFSM("InGame"); };
    if (!until([&] { return inGame() && inGame()->activeStateName() == "finalStart"; }, 600))
      return fail("the final does not start");
    inGame()->sendEvent("START");
    if (!until([&] { return inGame()->activeStateName() == "aim-ready"; }, 600)) return fail("no aim");
    bench_.step(30);
    // The press that raises the rifle, where a finger starts an aim.
    const plat::Screen::Size screen = plat::Screen::size();
    e.input().touchDown(1, {screen.width * 0.5f, screen.height * 0.4f});
    if (!until([&] { return inGame()->activeStateName() == "aim"; }, 60)) return fail("the press does not aim");
    aimTime_ = hub->gameData.scopeTime.get();
    if (!aimTime_ || !aimTime_->isAim) return fail("no scope worn, or its aim time does not run");
    bench_.step(30);
    bool scoped = false;
    for (const plat::CameraPass& pass : plat::RenderSystem::current().drawList().cameras)
      scoped = scoped || !pass.target.empty();
    if (!scoped) return fail("the scope's camera does not draw into its target");
    return true;
  }

 public:
  // Keeps the held aim from running out of time (which would fire).
  void holdAim() {
    if (aimTime_) aimTime_->gaugeTime = aimTime_->gaugeFullTime;
  }

 private:
  static plat::fsm::StateMachine* machine() { return GetMainStateMachine(); }
  template <class F>
  bool until(F done, int frames) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      bench_.step();
    }
    return done();
  }
  bool fail(const char* why) {
    why_ = why;
    return false;
  }

  Types types_;
  tenring::bench::BenchEngine bench_;
  bool ok_ = false;
  const char* why_ = "";
  ScopeAimTime* aimTime_ = nullptr;
};

void BM_AirRifleFinalFrame(benchmark::State& state) {
  FinalScene scene;
  if (!scene.ok()) {
    state.SkipWithError(scene.why());
    return;
  }
  for (auto _ : state) {
    scene.holdAim();
    scene.engine().step(1.f / 60.f);
    benchmark::DoNotOptimize(plat::RenderSystem::current().drawList().items.data());
  }
  const plat::DrawList& list = plat::RenderSystem::current().drawList();
  state.counters["items"] = static_cast<double>(list.items.size());
  state.counters["uiItems"] = static_cast<double>(list.uiItems.size());
  state.counters["cameras"] = static_cast<double>(list.cameras.size());
}
BENCHMARK(BM_AirRifleFinalFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
