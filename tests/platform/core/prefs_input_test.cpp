// Stored preferences across engines, and the per-frame view of input.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/core/engine.hpp"
#include "platform/core/prefs.hpp"
#include "tests/platform/core/test_components.hpp"

namespace coretest {
namespace {

namespace Prefs = plat::Prefs;
using plat::TouchPhase;
using plat::Vec2;

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PrefsTest : public CoreTest {};

TEST_F(PrefsTest, PersistAcrossEnginesOnTheSameFolder) {
  Prefs::setInt("shots", 5);
  Prefs::setFloat("volume", 0.25f);
  Prefs::setString("name", "Ann");
  Prefs::setInt("gone", 1);
  Prefs::deleteKey("gone");
  restartEngine();
  EXPECT_EQ(Prefs::getInt("shots"), 5);
  EXPECT_FLOAT_EQ(Prefs::getFloat("volume"), 0.25f);
  EXPECT_EQ(Prefs::getString("name"), "Ann");
  EXPECT_FALSE(Prefs::hasKey("gone"));
  EXPECT_EQ(Prefs::getInt("missing", 9), 9);
}

TEST_F(PrefsTest, QuitWritesThemAtOnce) {
  Prefs::setInt("level", 3);
  engine().quit();
  EXPECT_TRUE(engine().quitRequested());
  EXPECT_NE(slurp(configDir() / "prefs.json").find("level"), std::string::npos);
}

TEST_F(PrefsTest, ADamagedFileIsMovedAsideAndDefaultsUsed) {
  Prefs::setInt("shots", 5);
  restartEngine();
  std::filesystem::path file = configDir() / "prefs.json";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "{\"version\": 1, \"entries\": ";
  }
  clearLog();
  restartEngine();
  EXPECT_EQ(countLogged(plat::LogLevel::Warning, "prefs.json"), 1) << loggedText();
  EXPECT_EQ(countLogged(plat::LogLevel::Warning, "discarded"), 1) << loggedText();
  EXPECT_EQ(logged().size(), 1u) << loggedText();
  EXPECT_EQ(Prefs::getInt("shots", 7), 7);
  EXPECT_FALSE(Prefs::hasKey("shots"));

  int asideCount = 0;
  for (auto& e : std::filesystem::directory_iterator(configDir())) {
    std::string name = e.path().filename().string();
    if (name.starts_with("prefs.json.damaged-")) {
      ++asideCount;
      EXPECT_EQ(slurp(e.path()), "{\"version\": 1, \"entries\": ") << "kept as it was";
    }
  }
  EXPECT_EQ(asideCount, 1);

  Prefs::setInt("shots", 6);
  restartEngine();
  EXPECT_EQ(Prefs::getInt("shots"), 6) << "a fresh file is written in its place";
}

// Samples the input as behaviours see it, once per frame.
struct Sample {
  int touches = 0;
  TouchPhase phase = TouchPhase::Canceled;
  Vec2 position{0.f};
  bool down = false, held = false, up = false, back = false;
};

class InputTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    auto* r = engine().createObject("Probe").addComponent<Recorder>();
    r->atUpdate = [this](Recorder&) {
      plat::Input& in = engine().input();
      Sample s;
      s.touches = in.touchCount();
      if (s.touches > 0) {
        s.phase = in.touch(0).phase;
        s.position = in.touch(0).position;
      }
      s.down = in.mouseButtonDown(0);
      s.held = in.mouseButton(0);
      s.up = in.mouseButtonUp(0);
      s.back = in.backKeyDown();
      samples_.push_back(s);
    };
  }
  const Sample& frame(size_t i) const { return samples_.at(i); }
  std::vector<Sample> samples_;
};

TEST_F(InputTest, ATapWithinOneFrameIsSeenInTwo) {
  engine().input().touchDown(1, {10, 20});
  engine().input().touchUp(1, {12, 22});
  step(3);
  EXPECT_EQ(frame(0).touches, 1);
  EXPECT_EQ(frame(0).phase, TouchPhase::Began);
  EXPECT_EQ(frame(0).position, Vec2(10, 20));
  EXPECT_EQ(frame(1).touches, 1);
  EXPECT_EQ(frame(1).phase, TouchPhase::Ended);
  EXPECT_EQ(frame(1).position, Vec2(12, 22));
  EXPECT_EQ(frame(2).touches, 0);
}

TEST_F(InputTest, ATouchHeldAndMoved) {
  engine().input().touchDown(3, {0, 0});
  step();
  step();
  engine().input().touchMove(3, {5, 0});
  engine().input().touchMove(3, {5, 7});
  step();
  engine().input().touchUp(3, {5, 7});
  step(2);
  EXPECT_EQ(frame(0).phase, TouchPhase::Began);
  EXPECT_EQ(frame(1).phase, TouchPhase::Stationary);
  EXPECT_EQ(frame(2).phase, TouchPhase::Moved);
  EXPECT_EQ(engine().input().touchCount(), 0);
  EXPECT_EQ(frame(3).phase, TouchPhase::Ended);
  EXPECT_EQ(frame(4).touches, 0);
}

TEST_F(InputTest, MouseFlagsLastOneFrame) {
  engine().input().mouseDown(0, {4, 4});
  engine().input().mouseUp(0, {4, 4});
  step(3);
  EXPECT_TRUE(frame(0).down);
  EXPECT_TRUE(frame(0).held);
  EXPECT_FALSE(frame(0).up);
  EXPECT_FALSE(frame(1).down);
  EXPECT_FALSE(frame(1).held);
  EXPECT_TRUE(frame(1).up);
  EXPECT_FALSE(frame(2).down || frame(2).held || frame(2).up);

  engine().input().mouseDown(0, {1, 1});
  step(2);
  engine().input().mouseUp(0, {1, 1});
  step();
  EXPECT_TRUE(frame(3).down);
  EXPECT_TRUE(frame(4).held);
  EXPECT_FALSE(frame(4).down);
  EXPECT_TRUE(frame(5).up);
}

TEST_F(InputTest, TheBackKeyIsDownForOneFrame) {
  step();
  engine().input().backKey();
  step(2);
  EXPECT_FALSE(frame(0).back);
  EXPECT_TRUE(frame(1).back);
  EXPECT_FALSE(frame(2).back);
}

}  // namespace
}  // namespace coretest
