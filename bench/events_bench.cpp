// Raising event channels: a raise with no subscribers against the bare test
// for an empty list it must not exceed, and a raise to eight subscribers.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "core/events.hpp"

namespace {

struct Sink {
  long total = 0;
  void On(int v) { total += v; }
};

// The yardstick: what a setter would pay to skip an empty list by hand.
void BM_BareEmptyListTest(benchmark::State& state) {
  std::vector<TqHandler<int>> list;
  Sink sink;
  benchmark::DoNotOptimize(list);
  int arg = 1;
  for (auto _ : state) {
    // Forces the list to be read again each time, as a channel in a
    // component would be.
    benchmark::ClobberMemory();
    if (!list.empty())
      for (const auto& h : list) h(arg);
  }
  benchmark::DoNotOptimize(sink.total);
}
BENCHMARK(BM_BareEmptyListTest);

void BM_RaiseWithoutSubscribers(benchmark::State& state) {
  TqAction<int> channel;
  benchmark::DoNotOptimize(channel);
  int arg = 1;
  for (auto _ : state) {
    benchmark::ClobberMemory();
    channel.doAction(arg);
  }
}
BENCHMARK(BM_RaiseWithoutSubscribers);

void BM_RaiseToEightSubscribers(benchmark::State& state) {
  std::array<Sink, 8> sinks;
  TqAction<int> channel;
  for (Sink& s : sinks) channel.add_OnAction(&s, &Sink::On);
  benchmark::DoNotOptimize(channel);
  int arg = 1;
  for (auto _ : state) {
    benchmark::ClobberMemory();
    channel.doAction(arg);
  }
  long total = 0;
  for (const Sink& s : sinks) total += s.total;
  benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_RaiseToEightSubscribers);

}  // namespace

BENCHMARK_MAIN();
