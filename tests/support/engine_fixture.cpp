/*
 * Gives each test its own engine, temporary folder and captured log. SetUp makes the folders,
 * fills the options and calls makeEngine(), which restartEngine() also uses to bring up a second
 * engine on the same folders. TearDown ends the engine before it prints the log of a failed test
 * and deletes the folder.
 */
#include "tests/support/engine_fixture.hpp"

#include <stdlib.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/core/scene.hpp"

namespace tenring::testing {

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readFileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void LogCapture::write(plat::LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::string(text)});
}

// Returns a copy made under the lock, so callers can loop over it while other threads go on
// logging.
std::vector<LoggedLine> LogCapture::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

void LogCapture::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

std::filesystem::path EngineFixture::repositoryAssetDir() {
  return TENRING_ASSET_DIR;
}

void EngineFixture::SetUp() {
  // mkdtemp writes the unique name over the six X characters, so it needs a string it can modify.
  std::string pattern = (std::filesystem::temp_directory_path() / "tenring-test-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr) << "cannot make a temporary folder";
  // Set only once the folder exists; TearDown takes an empty root_ to mean there is nothing to
  // delete.
  root_ = pattern;
  std::filesystem::create_directories(dataDir());
  std::filesystem::create_directories(configDir());
  std::filesystem::create_directories(scratchAssetDir() / "scenes");
  std::filesystem::create_directories(scratchAssetDir() / "templates");

  options_ = plat::EngineOptions{};
  options_.assetDir = repositoryAssetDir();
#ifdef TENRING_GENERATED_ASSET_DIR
  options_.generatedAssetDirs = {TENRING_GENERATED_ASSET_DIR};
#endif
  options_.dataDir = dataDir();
  options_.configDir = configDir();
  // A fixed seed makes runs repeatable.
  options_.seed = 1;
  log_->clear();
  options_.logSink = log_;
  // Derived fixtures can change the options here, the last point before the engine is built from
  // them.
  configure(options_);
  makeEngine();
}

void EngineFixture::makeEngine() {
  engine_ = std::make_unique<plat::Engine>(options_);
  auto browser = std::make_unique<plat::RecordingBrowser>();
  // Ownership moves to the platform on the next line; browser_ is only a way to look at the
  // recording.
  browser_ = browser.get();
  plat::setBrowser(std::move(browser));
  engineMade(*engine_);
}

void EngineFixture::TearDown() {
  browser_ = nullptr;
  // Ending the engine first puts its shutdown messages into the log printed below.
  engine_.reset();
  if (HasFailure() && !log_->lines().empty()) std::cerr << "what the engine logged:\n" << loggedText();
  if (!root_.empty()) {
    // The error code version does not throw, so a failed clean-up does not fail the test.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
}

plat::Engine& EngineFixture::restartEngine() {
  // The old engine must be gone before the new one is made: only one is
  // current at a time, and the new one reads what the old one wrote.
  browser_ = nullptr;
  engine_.reset();
  makeEngine();
  return *engine_;
}

// The new folder takes effect through a restart, so references to the old engine and its objects
// are invalid afterwards.
plat::Engine& EngineFixture::useScratchAssets() {
  options_.assetDir = scratchAssetDir();
  return restartEngine();
}

int EngineFixture::countLogged(plat::LogLevel level, std::string_view fragment) const {
  int n = 0;
  for (const LoggedLine& l : log_->lines())
    if (l.level == level && l.text.find(fragment) != std::string::npos) ++n;
  return n;
}

std::string EngineFixture::loggedText() const {
  std::string text;
  for (const LoggedLine& l : log_->lines()) text += plat::formatLogLine(l.level, l.text) + "\n";
  return text;
}

void EngineFixture::step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) engine_->step(dt);
}

void EngineFixture::stepSeconds(float seconds, float dt) {
  // A small tolerance keeps 1 s at 1/60 from becoming 61 frames.
  int frames = static_cast<int>(std::ceil(seconds / dt - 1e-3f));
  step(frames, dt);
}

void EngineFixture::writeAsset(const std::string& relativePath, std::string_view text) {
  std::filesystem::path file = scratchAssetDir() / relativePath;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  ASSERT_TRUE(out.good()) << "cannot write " << file;
}

void EngineFixture::writeSceneList(const std::vector<std::string>& names) {
  std::string text = "{\"scenes\": [";
  // The names "a" and "b" give {"scenes": ["a", "b"]}, and an empty list gives [].
  for (size_t i = 0; i < names.size(); ++i) text += (i ? ", \"" : "\"") + names[i] + "\"";
  text += "]}";
  writeAsset("scenes/scenes.json", text);
  // Only an engine running on the scratch assets reads the list again; otherwise the file waits
  // for useScratchAssets().
  if (engine_ && engine_->options().assetDir == scratchAssetDir())
    if (auto read = engine_->scenes().readBuildList(); !read) ADD_FAILURE() << read.error().message();
}

}  // namespace tenring::testing
