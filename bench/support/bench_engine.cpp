/*
 * Gives a benchmark an engine that lives in a fresh temporary folder. The constructor makes the
 * folders first, because the engine's options point into them, and creates the engine last. The
 * destructor undoes this in reverse.
 */
#include "bench/support/bench_engine.hpp"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>
#include <string>

namespace tenring::bench {

BenchEngine::BenchEngine(std::filesystem::path assetDir, const std::function<void(plat::EngineOptions&)>& configure) {
  std::string pattern = (std::filesystem::temp_directory_path() / "tenring-bench-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern then holds the real folder's name.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder for the benchmark");
  dir_ = pattern;
  std::filesystem::create_directories(dir_ / "data");
  std::filesystem::create_directories(dir_ / "config");
  std::filesystem::create_directories(scratchAssets());

  plat::EngineOptions options;
  options.assetDir = assetDir.empty() ? scratchAssets() : assetDir;
  if (!assetDir.empty()) options.generatedAssetDirs = {TENRING_GENERATED_ASSET_DIR};
  options.dataDir = dir_ / "data";
  options.configDir = dir_ / "config";
  options.seed = 1;
  // Runs after the defaults are set, so it can override any of them, the folders included.
  if (configure) configure(options);
  engine_ = std::make_unique<plat::Engine>(options);
}

BenchEngine::~BenchEngine() {
  // The engine writes its preferences as it goes, so it goes before its folder.
  engine_.reset();
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

std::filesystem::path BenchEngine::repositoryAssets() {
  return TENRING_ASSET_DIR;
}

void BenchEngine::writeAsset(std::string_view relativePath, std::string_view text) const {
  const std::filesystem::path file = scratchAssets() / relativePath;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

void BenchEngine::step(int frames) {
  for (int i = 0; i < frames; ++i) engine_->step(1.f / 60.f);
}

}  // namespace tenring::bench
