// Heap allocations in a steady frame, counted by replacing the global
// operator new: the demo scene (routines, a state machine, an animator, a
// pool, a canvas and sound) and the draw-list scene (200 shapes, 50 screen
// elements, 20 animators). Each scene first runs long enough for every
// behaviour to have gone through its cycle once, so pools and caches are
// full; after that a frame should allocate nothing. The time per frame is
// reported too, but the counters are the point: "allocsPerFrame" on
// average, "worstFrame" the most in one frame, "framesWithAllocs" how many
// frames allocated at all.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "app/demo/demo_components.hpp"
#include "bench/support/bench_engine.hpp"
#include "bench/support/counting_new.hpp"
#include "bench/support/draw_list_scene.hpp"
#include "platform/all/register_platform.hpp"
#include "platform/core/scene.hpp"

namespace {

constexpr float kFrame = 1.f / 60.f;

void countFrames(benchmark::State& state, plat::Engine& engine) {
  std::uint64_t total = 0, worst = 0, framesWith = 0;
  for (auto _ : state) {
    const std::uint64_t n = tenring::alloc::countDuring([&] { engine.step(kFrame); });
    total += n;
    worst = std::max(worst, n);
    framesWith += n != 0;
  }
  state.counters["allocsPerFrame"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kAvgIterations);
  state.counters["worstFrame"] = static_cast<double>(worst);
  state.counters["framesWithAllocs"] = static_cast<double>(framesWith);
}

void BM_DemoSceneFrame(benchmark::State& state) {
  plat::registerPlatformTypes();
  demo::registerTypes();
  tenring::bench::BenchEngine bench(tenring::bench::BenchEngine::repositoryAssets());
  plat::Engine& engine = bench.engine();
  if (!engine.scenes().loadImmediately("demo")) {
    state.SkipWithError("the demo scene does not load");
    return;
  }
  bench.step(600);  // ten seconds: every cycle of the scene has run
  countFrames(state, engine);
}
BENCHMARK(BM_DemoSceneFrame)->Unit(benchmark::kMicrosecond);

void BM_DrawListSceneFrame(benchmark::State& state) {
  tenring::bench::DrawListScene scene;
  for (int i = 0; i < 120; ++i) scene.engine().step(kFrame);
  countFrames(state, scene.engine());
}
BENCHMARK(BM_DrawListSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
