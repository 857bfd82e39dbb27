#pragma once
// A scene with 200 shape renderers, 50 screen elements (images and texts)
// and 20 animated objects on a portrait screen, stepped three frames so that
// every behaviour has started: what a drawn frame costs.
#include "bench/support/bench_engine.hpp"

namespace tenring::bench {

class DrawListScene {
 public:
  DrawListScene();
  plat::Engine& engine() { return bench_.engine(); }

 private:
  BenchEngine bench_;
};

}  // namespace tenring::bench
