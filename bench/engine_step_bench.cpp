// The cost of one engine frame over a thousand behaviours that only update,
// against a plain loop of as many virtual calls: the frame's own overhead.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/bench_engine.hpp"

namespace {

constexpr int kObjects = 1000;

class Idle : public plat::Behaviour {
 public:
  void update() override {}
};

void BM_EngineStep(benchmark::State& state) {
  tenring::bench::BenchEngine bench;
  plat::Engine& engine = bench.engine();
  for (int i = 0; i < kObjects; ++i) engine.createObject("Idle " + std::to_string(i)).addComponent<Idle>();
  engine.step(1.f / 60.f);  // starts every behaviour
  for (auto _ : state) {
    engine.step(1.f / 60.f);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_EngineStep);

}  // namespace

// Outside the unnamed namespace, and with a second override that is made
// too: with the class tree open and two possible targets, the compiler can
// neither drop the calls nor replace them with a test against the one
// override it knows, so each remains the indirect call the engine makes.
namespace enginebench {
class Ticker {
 public:
  virtual ~Ticker() = default;
  virtual void tick() = 0;
};
class IdleTicker final : public Ticker {
 public:
  void tick() override {}
};
class CountingTicker final : public Ticker {
 public:
  int ticks = 0;
  void tick() override { ++ticks; }
};
}  // namespace enginebench

namespace {

void BM_PlainVirtualLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<enginebench::Ticker>> owned;
  std::vector<enginebench::Ticker*> list;
  for (int i = 0; i < kObjects; ++i) {
    owned.push_back(std::make_unique<enginebench::IdleTicker>());
    list.push_back(owned.back().get());
  }
  enginebench::CountingTicker other;
  benchmark::DoNotOptimize(&other);
  for (auto _ : state) {
    for (enginebench::Ticker* t : list) t->tick();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_PlainVirtualLoop);

}  // namespace

BENCHMARK_MAIN();
