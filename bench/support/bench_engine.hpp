#pragma once
// The engine every benchmark runs on: headless, on a temporary folder of its
// own that is removed afterwards.
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/core/engine.hpp"

namespace tenring::bench {

// The folder holds data/ and config/ for the engine, and assets/ for
// benchmarks that write their own data files. The engine reads `assetDir`
// (with the build's generated assets beside it), or that scratch assets/
// when `assetDir` is empty. Seed 1; `configure` may adjust the options
// before the engine is made.
class BenchEngine {
 public:
  explicit BenchEngine(std::filesystem::path assetDir = {},
                       const std::function<void(plat::EngineOptions&)>& configure = {});
  ~BenchEngine();
  BenchEngine(const BenchEngine&) = delete;
  BenchEngine& operator=(const BenchEngine&) = delete;

  // The repository's assets/.
  static std::filesystem::path repositoryAssets();

  plat::Engine& engine() { return *engine_; }
  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path scratchAssets() const { return dir_ / "assets"; }
  // Writes `text` to `relativePath` under the scratch assets/.
  void writeAsset(std::string_view relativePath, std::string_view text) const;
  // Steps `frames` frames of 1/60 s.
  void step(int frames = 1);

 private:
  std::filesystem::path dir_;
  std::unique_ptr<plat::Engine> engine_;
};

}  // namespace tenring::bench
