// The scripted player, run by the game itself on a small scene of its own:
// a button that switches a red panel for a green one, a slider, an inactive
// element, one beyond the screen's edge and an object with nothing to tap;
// for waitfor, an element that a machine shows after 0.3 s, one it uncovers
// then, a button that is not interactable and balls with colliders.
// The taps' and drags' effects are read off the script's screenshots.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/raster/png.hpp"
#include "tests/app/game_run.hpp"

namespace {

using apptest::GameFolder;
using apptest::GameRun;

// On the 768 x 1360 screen (one canvas unit a pixel, 100 pixels a world
// unit), from the top-left: the button's centre (384, 180), the panel's
// (384, 480), the slider spans x 84 to 684 at y 980; Late, Stuck and Under
// (with Cover on it) lie along y 1230.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 6.8, "clearColor": [0, 0, 0, 1]}]},
  {"name": "Plain"},
  {"name": "BallUnderSwitch", "position": [0, 5, 0], "components": [{"type": "SphereCollider", "radius": 0.2}]},
  {"name": "Ball", "position": [0, -4, 0], "components": [{"type": "SphereCollider", "radius": 0.2}]},
  {"name": "Front", "position": [2, -4, 0], "components": [{"type": "SphereCollider", "radius": 0.2}]},
  {"name": "Behind", "position": [2, -4, 5], "components": [{"type": "SphereCollider", "radius": 0.2}]},
  {"name": "Opener", "components": [{"type": "StateMachine", "graph": {"name": "opener", "start": "closed", "states": [
    {"name": "closed", "actions": [{"type": "Wait", "seconds": 0.3, "event": "OPEN"}], "transitions": {"OPEN": "open"}},
    {"name": "open", "actions": [{"type": "ActivateObject", "path": "Canvas/Late", "activate": true},
                                 {"type": "ActivateObject", "path": "Canvas/Cover", "activate": false}]}]}}]},
  {"name": "Canvas", "rect": true, "components": [{"type": "Canvas"}], "children": [
    {"name": "Switch", "anchoredPosition": [0, 500], "sizeDelta": [300, 120],
     "components": [{"type": "Image", "color": "#FFFFFF"},
                    {"type": "Button", "onClick": [{"target": {"ref": "Canvas/Tabs"}, "component": "TqTabSelect",
                                                    "method": "TabSelect", "arg": 1}]}],
     "children": [{"name": "Caption", "sizeDelta": [100, 40],
                   "components": [{"type": "Image", "color": "#C0C0C0", "raycastTarget": false}]}]},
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
    {"name": "Away", "anchoredPosition": [1000, 0], "sizeDelta": [100, 100], "components": [{"type": "Image"}]},
    {"name": "Late", "active": false, "anchoredPosition": [-250, -550], "sizeDelta": [100, 100],
     "components": [{"type": "Image", "color": "#FFFF00"}]},
    {"name": "Stuck", "anchoredPosition": [0, -550], "sizeDelta": [100, 100],
     "components": [{"type": "Image", "color": "#808080"}, {"type": "Button", "interactable": false}]},
    {"name": "Under", "anchoredPosition": [250, -550], "sizeDelta": [100, 100],
     "components": [{"type": "Image", "color": "#0000FF"}]},
    {"name": "Cover", "anchoredPosition": [250, -550], "sizeDelta": [160, 160],
     "components": [{"type": "Image", "color": "#404040"}]}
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

// A drag with hold leaves the finger down where it ends, so a picture can
// be taken mid-drag; release lifts it. A tap or another drag while it is
// down, and a release with no finger held, stop the run at their line.
TEST_F(Script, ADragWithHoldKeepsTheFingerDownUntilRelease) {
  const GameRun r = play("wait 0.1\ndrag 90 980 to 534 980 over 0.3 hold\nwait 0.1\nscreenshot " + shot("held.png") +
                         "\nrelease\nwait 0.1\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(isColour(pixel("held.png", 450, 980), 0x20, 0x60, 0xFF)) << "the slider follows the held finger";
  // 6 frames of wait, the drag's press and 18 frames of moves, 6 frames
  // held, the release's frame and 6 more.
  EXPECT_NE(r.out.find("ran 38 frames"), std::string::npos) << r.out;

  struct Case {
    const char* steps;
    std::string message;
  };
  const Case cases[] = {
      {"drag 90 980 to 534 980 hold\ntap 10 10", "play.txt:3: the finger is still down from a drag with hold"},
      {"drag 90 980 to 534 980 hold\ndrag 1 2 to 3 4", "play.txt:3: the finger is still down"},
      {"release", "play.txt:2: release needs a finger held down by a drag with hold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    const GameRun bad = play("wait 0.1\n" + std::string(c.steps) + "\nwait 1\n");
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find(c.message), std::string::npos) << bad.err;
  }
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

// waitfor lets frames run until a tap at the target's centre would reach
// it: at once for what is ready after the first frame, after the machine's
// 0.3 s for what it shows or uncovers then.
TEST_F(Script, WaitForLetsFramesRunUntilTheTargetTakesATap) {
  struct Case {
    const char* target;
    int fewestFrames, mostFrames;
  };
  const Case cases[] = {
      {"Canvas/Switch", 1, 1},
      {"Ball", 1, 1},  // a collider with nothing in front
      {"Canvas/Late", 18, 21},
      {"Canvas/Under", 18, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    const GameRun r = play("waitfor " + std::string(c.target) + " 2\nquit\nwait 5\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    int frames = -1;
    ASSERT_EQ(std::sscanf(r.out.c_str(), "ran %d frames", &frames), 1) << r.out;
    EXPECT_GE(frames, c.fewestFrames);
    EXPECT_LE(frames, c.mostFrames);
  }
  // The tap after the wait reaches what was covered before.
  const GameRun r =
      play("waitfor Canvas/Under 2\ntap Canvas/Under\nwaitfor Canvas/Late 0\nscreenshot " + shot("open.png") + "\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(isColour(pixel("open.png", 634, 1230), 0, 0, 255)) << "the cover is gone";
}

// When the time-out runs out the run stops with exit code 1, naming why the
// target would not take a tap then; without a time-out it is 10 s.
TEST_F(Script, WaitForGivesUpNamingWhyTheTargetIsNotReady) {
  struct Case {
    const char* step;
    std::string message;
    int frames;
  };
  const char* gaveUp = "waitfor gave up after 0.1 s: ";
  const Case cases[] = {
      {"waitfor Canvas/Nothing", "waitfor gave up after 10 s: no object 'Canvas/Nothing'", 606},
      {"waitfor Canvas/Late 0.1", gaveUp + std::string("'Canvas/Late' is not on screen: it is inactive"), 12},
      {"waitfor Canvas/Away 0.1", gaveUp + std::string("'Canvas/Away' is not on screen: the centre of its rectangle"),
       12},
      {"waitfor Canvas/Under 0.1",
       gaveUp + std::string("'Canvas/Under' is covered: a tap at its centre (634, 1230) reaches 'Canvas/Cover'"), 12},
      {"waitfor Canvas/Switch/Caption 0.1",
       gaveUp + std::string("'Canvas/Switch/Caption' takes no tap itself: a tap at its centre (384, 180) reaches "
                            "'Canvas/Switch', which holds it"),
       12},
      {"waitfor Canvas/Tabs 0.1",
       gaveUp + std::string("'Canvas/Tabs' takes no tap: nothing under its centre (384, 480) is a raycast target"), 12},
      {"waitfor Canvas/Stuck 0.1", gaveUp + std::string("'Canvas/Stuck' takes no tap: it is not interactable"), 12},
      {"waitfor BallUnderSwitch 0.1",
       gaveUp + std::string("'BallUnderSwitch' is covered: a tap at its centre (384, 180) reaches the screen element "
                            "'Canvas/Switch'"),
       12},
      {"waitfor Behind 0.1",
       gaveUp + std::string("'Behind' is covered: a tap at its centre (584, 1080) strikes 'Front' first"), 12},
      {"waitfor Plain 0.1",
       gaveUp + std::string("'Plain' has neither a rectangle under a canvas nor an enabled collider"), 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    const GameRun r = play("# first a pause\nwait 0.1\n\n" + std::string(c.step) + "\nquit\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("play.txt:4: " + c.message), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("ran " + std::to_string(c.frames) + " frames"), std::string::npos) << r.out;
  }
}

// quit ends the run at once with exit code 0: the steps after it are not
// played, and frames left over are not run.
TEST_F(Script, QuitEndsTheRunAtOnce) {
  for (const std::vector<std::string>& extra : {std::vector<std::string>{}, {"--frames", "100"}}) {
    SCOPED_TRACE(extra.empty() ? "without --frames" : "with --frames 100");
    std::filesystem::remove(folder_.file("late.png"));
    const GameRun r = play("wait 0.1\nquit\nscreenshot " + shot("late.png") + "\nwait 5\n", extra);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("ran 6 frames"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
    EXPECT_FALSE(std::filesystem::exists(folder_.file("late.png")));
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
      {"tapp 1 2", "unknown step 'tapp' (the steps: wait, waitfor, tap, drag, release, back, screenshot, size, quit)"},
      {"wait", "wait needs a number of seconds"},
      {"wait -1", "expected a number of seconds (0 or more), not '-1'"},
      {"wait soon", "expected a number of seconds (0 or more), not 'soon'"},
      {"tap 10", "expected the y coordinate of the point to tap after '10'"},
      {"tap", "expected the point to tap: a point 'X Y' or an object's path"},
      {"tap Canvas/Switch now", "unexpected 'now' after the tap step"},
      {"drag 1 2 3 4", "expected 'to' after the start of the drag"},
      {"drag 1 2 to 3 4 over", "over needs a number of seconds"},
      {"drag 1 2 to 3 4 over 1 hold tight", "unexpected 'tight' after the drag step"},
      {"release now", "unexpected 'now' after the release step"},
      {"back twice", "unexpected 'twice' after the back step"},
      {"screenshot", "screenshot needs a file name"},
      {"size 768", "size needs WIDTHxHEIGHT"},
      {"size 0x100", "size needs WIDTHxHEIGHT"},
      {"tap \"Canvas/Switch", "a quote that is not closed"},
      {"waitfor", "waitfor needs an object's path"},
      {"waitfor 100 200", "waitfor needs an object's path, not a point ('100')"},
      {"waitfor Canvas/Switch soon", "expected a number of seconds (0 or more), not 'soon'"},
      {"waitfor Canvas/Switch 5 more", "unexpected 'more' after the waitfor step"},
      {"quit now", "unexpected 'now' after the quit step"},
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
