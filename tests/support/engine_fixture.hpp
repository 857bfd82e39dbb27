#pragma once
// A fresh engine for each test, on folders of its own, with helpers to step
// frames and to write data files the engine then reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/browser.hpp"
#include "platform/core/engine.hpp"

namespace tenring::testing {

// One line an engine wrote to its log.
struct LoggedLine {
  plat::LogLevel level;
  std::string text;
};

// A log sink that keeps what it is given.
class LogCapture : public plat::LogSink {
 public:
  void write(plat::LogLevel level, std::string_view text) override;
  std::vector<LoggedLine> lines() const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LoggedLine> lines_;
};

// The whole of a file as text ("" when it cannot be read).
std::string readFileText(const std::filesystem::path& path);

// Each test gets a temporary folder (removed in TearDown) holding:
//   data/    the engine's data directory
//   config/  its configuration directory (prefs.json)
//   assets/  a scratch asset folder with scenes/ and templates/, for tests
//            that write their own data files
// The engine reads the repository's assets/ unless the test chooses another
// folder, in configure() or with useScratchAssets().
//
// Every engine the fixture builds logs into one capture instead of standard
// error, from its construction on and across restarts, so a test can check
// what was reported (and how often). A failed test prints the captured lines.
// Web addresses are opened with a recording browser (openedUrls), so no test
// starts a program.
class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Adjusts the options of every engine this fixture builds. The defaults:
  // the repository's assets, the folders above, seed 1, a 768x1360 (portrait) screen.
  virtual void configure(plat::EngineOptions& /*options*/) {}

  // Called after each engine this fixture builds (in SetUp and on every
  // restart), before its first frame, for what a test installs per engine.
  virtual void engineMade(plat::Engine& /*engine*/) {}

  plat::Engine& engine() const { return *engine_; }
  // Every engine of the fixture opens web addresses with a recording
  // browser, never the desktop's: the addresses this engine opened.
  const std::vector<std::string>& openedUrls() const { return browser_->opened(); }
  // The options the next restartEngine() uses; changes take effect then.
  plat::EngineOptions& options() { return options_; }
  // Shuts the engine down (its objects get their disable and destroy hooks,
  // its preferences are written) and builds a new one on the same folders.
  plat::Engine& restartEngine();
  // Restarts the engine with the scratch asset folder as its assets.
  plat::Engine& useScratchAssets();

  // Advances `frames` frames of `dt` seconds of real time each.
  void step(int frames = 1, float dt = 1.f / 60.f);
  // Advances whole frames of `dt` until `seconds` of real time have passed
  // (1 s at 60 fps is 60 frames).
  void stepSeconds(float seconds, float dt = 1.f / 60.f);

  // Writes `text` to the scratch asset folder at `relativePath`
  // ("scenes/level.json", "templates/crate.json"), making folders as needed.
  // Scenes and templates are read when loaded, so a file written while the
  // engine runs is seen by the next load.
  void writeAsset(const std::string& relativePath, std::string_view text);
  // Writes scenes/scenes.json (the build list) and, when the engine reads the
  // scratch assets, makes it read the list again.
  void writeSceneList(const std::vector<std::string>& names);

  // What the engines of this test logged, in order.
  std::vector<LoggedLine> logged() const { return log_->lines(); }
  // How many logged lines of `level` contain `fragment`.
  int countLogged(plat::LogLevel level, std::string_view fragment) const;
  // Every logged line, one per line, formatted as standard error shows them
  // (for failure messages).
  std::string loggedText() const;
  void clearLog() { log_->clear(); }

  const std::filesystem::path& rootDir() const { return root_; }
  std::filesystem::path dataDir() const { return root_ / "data"; }
  std::filesystem::path configDir() const { return root_ / "config"; }
  std::filesystem::path scratchAssetDir() const { return root_ / "assets"; }
  static std::filesystem::path repositoryAssetDir();

 private:
  std::filesystem::path root_;
  plat::EngineOptions options_;
  std::shared_ptr<LogCapture> log_ = std::make_shared<LogCapture>();
  std::unique_ptr<plat::Engine> engine_;
  plat::RecordingBrowser* browser_ = nullptr;

  void makeEngine();
};

}  // namespace tenring::testing
