// One frame of a scene with 200 shape renderers, 50 screen elements (images
// and texts) and 20 animated objects, building its draw list headless: the
// cost of Engine::step when the scene is drawn.
#include <benchmark/benchmark.h>

#include "bench/support/draw_list_scene.hpp"
#include "platform/render/render_system.hpp"

namespace {

using namespace plat;

void BM_FrameWithDrawList(benchmark::State& state) {
  tenring::bench::DrawListScene scene;
  for (auto _ : state) {
    scene.engine().step(1.f / 60.f);
    benchmark::DoNotOptimize(RenderSystem::current().drawList().items.data());
  }
  const DrawList& list = RenderSystem::current().drawList();
  state.counters["items"] = static_cast<double>(list.items.size());
  state.counters["uiItems"] = static_cast<double>(list.uiItems.size());
}
BENCHMARK(BM_FrameWithDrawList)->Unit(benchmark::kMicrosecond);

// The same frame without building the list: the rest of the step.
void BM_FrameWithoutDrawList(benchmark::State& state) {
  tenring::bench::DrawListScene scene;
  RenderSystem::current().setBuildEachFrame(false);
  for (auto _ : state) {
    scene.engine().step(1.f / 60.f);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameWithoutDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
