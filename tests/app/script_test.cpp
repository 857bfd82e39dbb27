// The scripted player, run by the game itself on a small scene of its own:
// a button that switches a red panel for a green one, a slider, an inactive
// element, one beyond the screen's edge and an object with nothing to tap.
// The taps' and drags' effects are read off the script's screenshots.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/raster/png.hpp"
#include "tests/app/game_run.hpp"

namespace {

using apptest::GameFolder;
using apptest::GameRun;

// On the 768 x 1360 screen (one canvas unit a pixel), from the top-left:
// the button's centre (384, 180), the panel's (384, 480), the slider spans
// x 84 to 684 at y 980.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "orthographic": true, "clearColor": [0, 0, 0, 1]}]},
  {"name": "Plain"},
  {"name": "Canvas", "rect": true, "components": [{"type": "Canvas"}], "children": [
    {"name": "Switch", "anchoredPosition": [0, 500], "sizeDelta": [300, 120],
     "components": [{"type": "Image", "color": "#FFFFFF"},
                    {"type": "Button", "onClick": [{"target": {"ref": "Canvas/Tabs"}, "component": "TqTabSelect",
                                                    "method": "TabSelect", "arg": 1}]}]},
    {"name": "Tabs", "anchoredPosition": [0, 200], "sizeDelta": [400, 200],
     "components": [{"type": "TqTabSelect", "startType": "InitWithAwake", "firstTabs": 0,
                     "tabs": [{"ref": "Canvas/Tabs/Red"}, {"ref": "Canvas/Tabs/Green"}]}],
     "children": [
       {"name": "Red", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0],
        "components": [{"type": "Image", "color": "#FF0000", "raycastTarget": false}]},
       {"name": "Green", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0],
        "components": [{"type": "Image", "color": "#00FF00", "raycastTarget": false}]}]},
    {"name": "Slider", "anchoredPosition": [0, -300], "sizeDelta": [600, 60],
     "components": [{"type": "Image", "color": "#404040"},
                    {"type": "Slider", "fillRect": {"ref": "Canvas/Slider/Fill"}}],
     "children": [
       {"name": "Fill", "anchorMin": [0, 0], "anchorMax": [0, 1], "sizeDelta": [0, 0],
        "components": [{"type": "Image", "color": "#2060FF", "raycastTarget": false}]}]},
    {"name": "Hidden", "active": false, "sizeDelta": [100, 100], "components": [{"type": "Image"}]},
    {"name": "Away", "anchoredPosition": [1000, 0], "sizeDelta": [100, 100], "components": [{"type": "Image"}]}
  ]}
]})";

class Script : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.write("scenes/scripted.json", kScene);
    folder_.write("scenes/scenes.json", R"({"scenes": ["demo", "scripted"]})");
  }
  // Runs `steps` as a script on the small scene, with `extra` arguments.
  GameRun play(const std::string& steps, const std::vector<std::string>& extra = {},
               const std::string& scene = "scripted") const {
    std::ofstream(folder_.file("play.txt")) << steps;
    std::vector<std::string> args = {"--scene", scene, "--script", folder_.file("play.txt").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return folder_.runUnlimited(args);
  }
  std::string shot(const std::string& name) const { return folder_.file(name).string(); }
  plat::raster::Rgba8 pixel(const std::string& name, int x, int y) const {
    const plat::Result<plat::raster::Image> image = plat::raster::readPng(folder_.file(name));
    EXPECT_TRUE(image) << name;
    if (!image || !image->contains(x, y)) return {};
    return image->pixel(x, y);
  }
  GameFolder folder_;
};

bool isColour(plat::raster::Rgba8 p, int r, int g, int b) {
  auto near = [](int a, int want) { return a > want - 40 && a < want + 40; };
  return near(p.r, r) && near(p.g, g) && near(p.b, b);
}

// A tap on the button by its path and one at its point each switch the
// panel; a tap beside the button does not.
TEST_F(Script, ATapOnTheButtonSwitchesThePanel) {
  struct Case {
    const char* name;
    std::string tap;
    bool switches;
  };
  const Case cases[] = {
      {"by the button's path", "tap Canvas/Switch", true},
      {"at its point", "tap 384 180", true},
      {"at its point in percent", "tap 50% 13.2%", true},
      {"beside it", "tap 100 180", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GameRun r = play("wait 0.1\nscreenshot " + shot("before.png") + "\n" + c.tap +
                           "   # the step under test\nwait 0.1\nscreenshot " + shot("after.png") + "\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(isColour(pixel("before.png", 384, 480), 255, 0, 0)) << "red at first";
    if (c.switches)
      EXPECT_TRUE(isColour(pixel("after.png", 384, 480), 0, 255, 0)) << "green after the tap";
    else
      EXPECT_TRUE(isColour(pixel("after.png", 384, 480), 255, 0, 0)) << "still red";
  }
}

// A drag presses where it starts, follows the finger and lets go where it
// ends: the slider's fill reaches the end point and no further.
TEST_F(Script, ADragMovesTheSliderToWhereItEnds) {
  const GameRun r = play("wait 0.1\nscreenshot " + shot("before.png") +
                         "\ndrag 90 980 to 534 980 over 0.3\nwait 0.1\nscreenshot " + shot("after.png") + "\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(isColour(pixel("before.png", 450, 980), 0x40, 0x40, 0x40)) << "empty at first";
  EXPECT_TRUE(isColour(pixel("after.png", 450, 980), 0x20, 0x60, 0xFF)) << "filled to past 60%";
  EXPECT_TRUE(isColour(pixel("after.png", 640, 980), 0x40, 0x40, 0x40)) << "not filled past the end point";
  // 6 frames of wait, the drag's press and 18 frames of moves, 6 more.
  EXPECT_NE(r.out.find("ran 31 frames"), std::string::npos) << r.out;
}

// The demo scene quits on the back key: the script's back ends the run at
// once, where its wait would have gone on for five seconds.
TEST_F(Script, TheBackKeyReachesTheGame) {
  const GameRun waited = play("wait 0.5\n", {}, "demo");
  ASSERT_EQ(waited.exitCode, 0) << waited.err;
  EXPECT_NE(waited.out.find("ran 30 frames"), std::string::npos) << waited.out;

  const GameRun r = play("wait 0.1\nback\nwait 5\n", {}, "demo");
  EXPECT_EQ(r.exitCode, 0) << "the game ending itself is no failure: " << r.err;
  EXPECT_NE(r.out.find("ran 7 frames"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("play.txt:3: the game ended before this step was done"), std::string::npos) << r.err;
}

// A step naming an object that is not there, or not on the screen, stops
// the run with exit code 1 and the step's line; the steps after it are not
// played.
TEST_F(Script, AnObjectThatCannotBeTappedStopsTheRunAtItsLine) {
  struct Case {
    const char* step;
    std::string message;
  };
  const Case cases[] = {
      {"tap Canvas/Nothing", "no object 'Canvas/Nothing': 'Canvas' has no child 'Nothing'"},
      {"tap Nowhere/Switch", "no object 'Nowhere/Switch': no loaded scene has a root object 'Nowhere'"},
      {"tap Canvas/Hidden", "'Canvas/Hidden' is not on screen: it is inactive"},
      {"tap Canvas/Away",
       "'Canvas/Away' is not on screen: the centre of its rectangle (1384, 680) lies outside the "
       "768 x 1360 screen"},
      {"drag Canvas/Switch to Canvas/Away", "'Canvas/Away' is not on screen"},
      {"tap Plain", "'Plain' has neither a rectangle under a canvas nor an enabled collider"},
      {"tap 800 100", "the point (800, 100) lies outside the 768 x 1360 screen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    const GameRun r =
        play("# first a pause\nwait 0.1\n\n" + std::string(c.step) + "\nscreenshot " + shot("late.png") + "\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("play.txt:4: " + c.message), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("ran 6 frames"), std::string::npos) << "stopped at the step: " << r.out;
    EXPECT_FALSE(std::filesystem::exists(folder_.file("late.png"))) << "the steps after it are not played";
  }
}

// A line that is no step stops the game before its first frame, as a bad
// argument does, naming the line.
TEST_F(Script, AMalformedLineStopsBeforeTheFirstFrame) {
  struct Case {
    const char* line;
    std::string message;
  };
  const Case cases[] = {
      {"tapp 1 2", "unknown step 'tapp' (the steps: wait, tap, drag, back, screenshot, size)"},
      {"wait", "wait needs a number of seconds"},
      {"wait -1", "expected a number of seconds (0 or more), not '-1'"},
      {"wait soon", "expected a number of seconds (0 or more), not 'soon'"},
      {"tap 10", "expected the y coordinate of the point to tap after '10'"},
      {"tap", "expected the point to tap: a point 'X Y' or an object's path"},
      {"tap Canvas/Switch now", "unexpected 'now' after the tap step"},
      {"drag 1 2 3 4", "expected 'to' after the start of the drag"},
      {"drag 1 2 to 3 4 over", "over needs a number of seconds"},
      {"back twice", "unexpected 'twice' after the back step"},
      {"screenshot", "screenshot needs a file name"},
      {"size 768", "size needs WIDTHxHEIGHT"},
      {"size 0x100", "size needs WIDTHxHEIGHT"},
      {"tap \"Canvas/Switch", "a quote that is not closed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const GameRun r = play("wait 0.1\n# fine so far\n" + std::string(c.line) + "\nwait 1\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("play.txt:3: " + c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("ran "), std::string::npos) << "no frame runs: " << r.out;
  }
  const GameRun missing = folder_.runUnlimited({"--script", folder_.file("none.txt").string()});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("cannot read the script: " + folder_.file("none.txt").string()), std::string::npos)
      << missing.err;
}

// --size gives the headless screen its size, and the size step changes it
// during the run; objects are found on the screen of the moment.
TEST_F(Script, TheScreenTakesTheSizeAskedFor) {
  const GameRun r =
      play("wait 0.05\nscreenshot " + shot("wide.png") + "\nsize 600x1000\nwait 0.05\nscreenshot " + shot("small.png") +
               "\ntap Canvas/Switch\nwait 0.1\nscreenshot " + shot("after.png") + "\n",
           {"--size", "1080x1920"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (auto [name, w, h] : {std::tuple{"wide.png", 1080, 1920}, {"small.png", 600, 1000}, {"after.png", 600, 1000}}) {
    const plat::Result<plat::raster::Image> image = plat::raster::readPng(folder_.file(name));
    ASSERT_TRUE(image) << name;
    EXPECT_EQ(image->width, w) << name;
    EXPECT_EQ(image->height, h) << name;
  }
  // At 600 x 1000 the canvas keeps its 1360 units of height: the panel's
  // centre is 200 units above the middle, 147 pixels.
  EXPECT_TRUE(isColour(pixel("small.png", 300, 353), 255, 0, 0));
  EXPECT_TRUE(isColour(pixel("after.png", 300, 353), 0, 255, 0)) << "the button was found at its new place";

  const GameRun bad = folder_.run(1, {"--size", "1080by1920"});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.err.find("--size: expected WIDTHxHEIGHT"), std::string::npos) << bad.err;
}

// With --frames the run lasts that many frames: a script that ends first
// leaves the game running, one still playing when they run out has failed.
TEST_F(Script, FramesOutlastOrCutShortTheScript) {
  const GameRun longer = folder_.run(20, {"--scene", "scripted", "--script", [&] {
                                            std::ofstream(folder_.file("short.txt")) << "wait 0.1\n";
                                            return folder_.file("short.txt").string();
                                          }()});
  EXPECT_EQ(longer.exitCode, 0) << longer.err;
  EXPECT_NE(longer.out.find("ran 20 frames"), std::string::npos) << longer.out;

  std::ofstream(folder_.file("long.txt")) << "wait 0.1\ntap Canvas/Switch\nwait 1\n";
  const GameRun cut = folder_.run(20, {"--scene", "scripted", "--script", folder_.file("long.txt").string()});
  EXPECT_EQ(cut.exitCode, 1);
  EXPECT_NE(cut.err.find("long.txt:3: the frames ran out before this step was done"), std::string::npos) << cut.err;
}

}  // namespace
