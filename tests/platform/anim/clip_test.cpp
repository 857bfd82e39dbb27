// Clip files, the properties clips drive, and wrap modes.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/anim/anim_assets.hpp"
#include "tests/platform/anim/anim_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace animtest {
namespace {

using namespace plat;

// Parses JSON directly, so it needs no engine and no files. The misspelled field and property
// names are the input under test and must stay misspelled. Errors name a curve by index and
// target, with "self" standing for a curve without a path.
TEST(ClipParse, RejectsBadDescriptionsNamingWhatIsWrong) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({"curves": [{"property": "localPositon.x", "keys": [[0, 0]]}]})",
       "curve 0 (self localPositon.x): unknown property"},
      {R"({"curves": [{"path": "A", "property": "localScale.y"}]})", "curve 0 ('A' localScale.y): needs \"keys\""},
      {R"({"curves": [{"property": "active", "keys": []}]})", "needs at least one key"},
      {R"({"curves": [{"keys": [[0, 0]]}]})", "curve 0: needs \"property\""},
      {R"({"curves": [{"property": "active", "keys": [[0, 0]], "interpolation": "cubic"}]})", "\"interpolation\""},
      {R"({"wrapMode": "repeat"})", "\"wrapMode\" must be"},
      {R"({"length": 1, "events": [{"time": 2, "function": "Hit"}]})", "event 0: time is outside the clip"},
      {R"({"events": [{"time": 0, "function": "Hit", "int": 1, "string": "x"}]})", "at most one of"},
      {R"({"events": [{"time": 0}]})", "event 0: needs the name of a \"function\""},
      {R"({"events": [{"time": 0, "function": "Count", "int": 1.5}]})", "\"int\" must be a whole number"},
      {R"({"lenght": 1})", "unknown field \"lenght\""},
      {R"([1, 2])", "a clip must be an object"},
  };
  for (const Case& c : cases) {
    auto parsed = parseClip(nlohmann::json::parse(c.text));
    EXPECT_FALSE(parsed) << c.text;
    const std::string error = tenring::testing::messageOf(parsed);
    EXPECT_NE(error.find(c.message), std::string::npos) << c.text << "\n  gave: " << error;
  }
}

// No length is given, so the clip ends at the last thing in it. The last key is at 0.75 and the
// last event at 1.5, which makes the length 1.5. The events are listed out of order and come back
// as 0.5, 1.0, 1.5.
TEST(ClipParse, ReadsLengthFromKeysAndEventsAndSortsEvents) {
  auto parsed = parseClip(nlohmann::json::parse(R"({
    "wrapMode": "pingPong",
    "curves": [{"path": "Bar", "component": "Gauge", "property": "fill", "keys": [[0, 0], [0.75, 1]]}],
    "events": [{"time": 1.5, "function": "Hit"}, {"time": 0.5, "function": "Count", "int": 3},
               {"time": 1.0, "function": "Amount", "float": 2}]})"));
  ASSERT_OK(parsed);
  const auto& c = *parsed;
  EXPECT_FLOAT_EQ(c->length, 1.5f);
  EXPECT_EQ(c->wrapMode, WrapMode::PingPong);
  // Asserted rather than expected, because the lines below index into the list.
  ASSERT_EQ(c->events.size(), 3u);
  EXPECT_EQ(c->events[0].function, "Count");
  EXPECT_EQ(std::get<int32_t>(c->events[0].arg), 3);
  EXPECT_EQ(std::get<float>(c->events[1].arg), 2.f);
  // An event without an argument holds monostate, which keeps it distinct from one that passes 0
  // or an empty string.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(c->events[2].arg));
  EXPECT_EQ(c->curves[0].component, "Gauge");
}

// The same first segment, 0 to 10 over one second, is read at a quarter with both kinds of
// interpolation. Linear gives 2.5, while the eased curve must still be below 2. The third linear
// key makes the curve fall again, so 1.5 lies halfway down at 5.
TEST(ClipParse, LinearInterpolationRunsStraightBetweenKeys) {
  auto smoothClip = parseClip(nlohmann::json::parse(R"({"curves": [{"property": "localPosition.x",
      "keys": [[0, 0], [1, 10]]}]})"));
  auto linearClip = parseClip(nlohmann::json::parse(R"({"curves": [{"property": "localPosition.x",
      "keys": [[0, 0], [1, 10], [2, 0]], "interpolation": "linear"}]})"));
  ASSERT_OK(smoothClip);
  ASSERT_OK(linearClip);
  const auto& smooth = *smoothClip;
  const auto& linear = *linearClip;
  EXPECT_NEAR(linear->curves[0].curve.evaluate(0.25f), 2.5f, 1e-5);
  EXPECT_NEAR(linear->curves[0].curve.evaluate(1.5f), 5.f, 1e-5);
  // Without tangents the keys ease in and out.
  EXPECT_LT(smooth->curves[0].curve.evaluate(0.25f), 2.f);
}

// The clip is two seconds long. Once and ClampForever hold the end, and Once also holds the start
// for negative times. PingPong repeats after four seconds, there and back: 2.5 is half a second
// into the way back and gives 1.5, and 3.75 gives 0.25.
TEST(ClipWrap, MapsPlayTimeOntoTheClip) {
  AnimationClip c;
  c.length = 2;
  struct Case {
    WrapMode mode;
    float t, clipTime;
  } cases[] = {
      {WrapMode::Once, 0.5f, 0.5f},       {WrapMode::Once, 3.f, 2.f},       {WrapMode::Once, -1.f, 0.f},
      {WrapMode::ClampForever, 7.f, 2.f}, {WrapMode::Loop, 2.5f, 0.5f},     {WrapMode::Loop, 4.25f, 0.25f},
      {WrapMode::PingPong, 0.5f, 0.5f},   {WrapMode::PingPong, 2.5f, 1.5f}, {WrapMode::PingPong, 4.5f, 0.5f},
      {WrapMode::PingPong, 3.75f, 0.25f},
  };
  for (const Case& k : cases)
    EXPECT_NEAR(c.clipTime(k.t, k.mode), k.clipTime, 1e-5) << "mode " << int(k.mode) << " at " << k.t;
  // Default stands for the clip's own mode, so with Loop set on the clip 2.5 wraps to 0.5.
  c.wrapMode = WrapMode::Loop;
  EXPECT_NEAR(c.clipTime(2.5f, WrapMode::Default), 0.5f, 1e-5);
}

// These tests play clips on real objects and so need the engine fixture, unlike the parse and wrap
// tests above.
class ClipProperties : public AnimTest {};

// The rect flag marks properties that are read through rectTransform(), so those cases build all
// their objects as rects. The end value of 40 keeps the Euler angles in a range where they read
// back as they were written, without changing to an equivalent set of angles.
TEST_F(ClipProperties, DriveEachBuiltInProperty) {
  struct Case {
    const char* property;
    bool rect;
    float (*read)(GameObject&);
  } cases[] = {
      {"localPosition.x", false, [](GameObject& g) { return g.transform().localPosition().x; }},
      {"localPosition.y", false, [](GameObject& g) { return g.transform().localPosition().y; }},
      {"localPosition.z", false, [](GameObject& g) { return g.transform().localPosition().z; }},
      {"localEulerAngles.x", false, [](GameObject& g) { return g.transform().localEulerAngles().x; }},
      {"localEulerAngles.y", false, [](GameObject& g) { return g.transform().localEulerAngles().y; }},
      {"localEulerAngles.z", false, [](GameObject& g) { return g.transform().localEulerAngles().z; }},
      {"localScale.x", false, [](GameObject& g) { return g.transform().localScale().x; }},
      {"localScale.y", false, [](GameObject& g) { return g.transform().localScale().y; }},
      {"localScale.z", false, [](GameObject& g) { return g.transform().localScale().z; }},
      {"anchoredPosition.x", true, [](GameObject& g) { return g.rectTransform()->anchoredPosition().x; }},
      {"anchoredPosition.y", true, [](GameObject& g) { return g.rectTransform()->anchoredPosition().y; }},
      {"sizeDelta.x", true, [](GameObject& g) { return g.rectTransform()->sizeDelta().x; }},
      {"sizeDelta.y", true, [](GameObject& g) { return g.rectTransform()->sizeDelta().y; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.property);
    GameObject& root = object("Root", nullptr, k.rect);
    // The inner call makes Arm under the root and the outer one makes Hand under Arm. The curve's
    // path, "Arm/Hand", starts below the object that plays the clip and does not include its name.
    GameObject& hand = object("Hand", &object("Arm", &root, k.rect), k.rect);
    // Linear from 0 to 40 over a second, on the object itself and two levels down.
    const std::string curve =
        std::string(R"("property": ")") + k.property + R"(", "keys": [[0, 0], [1, 40]], "interpolation": "linear")";
    // One piece of JSON is used for two curves, first without a path for the root itself and then
    // with the path to the hand.
    player(root, clip(R"({"curves": [{)" + curve + R"(}, {"path": "Arm/Hand", )" + curve + "}]}"));
    frames(1);
    EXPECT_NEAR(k.read(root), 0.f, 1e-3);
    // Four frames in all are three steps, 0.375 s, and 0.375 x 40 = 15.
    frames(3);  // 0.375 s
    EXPECT_NEAR(k.read(root), 15.f, 1e-3);
    EXPECT_NEAR(k.read(hand), 15.f, 1e-3);
    engine().destroy(root);
    frames(1);
  }
}

// A curve drives a single axis, so writing it must carry over the other two from the object. Each
// axis starts at a different value, which would show a mix-up between axes.
TEST_F(ClipProperties, AxesTheClipLeavesAloneKeepTheirValues) {
  GameObject& g = object("G");
  g.transform().setLocalPosition({1, 2, 3});
  g.transform().setLocalScale({4, 5, 6});
  player(g, clip(R"({"curves": [{"property": "localPosition.y", "keys": [[0, 9]]},
                                {"property": "localScale.z", "keys": [[0, 7]]}]})"));
  frames(1);
  EXPECT_EQ(g.transform().localPosition(), Vec3(1, 9, 3));
  EXPECT_EQ(g.transform().localScale(), Vec3(4, 5, 7));
}

// The rotations are compared by the angle between them and not axis by axis, because different
// sets of Euler angles can describe the same rotation.
TEST_F(ClipProperties, AllThreeEulerAnglesSetTheRotationTogether) {
  GameObject& g = object("G");
  player(g, clip(R"({"curves": [{"property": "localEulerAngles.x", "keys": [[0, 30]]},
                                {"property": "localEulerAngles.y", "keys": [[0, 45]]},
                                {"property": "localEulerAngles.z", "keys": [[0, 60]]}]})"));
  frames(1);
  EXPECT_LT(math::angle(g.transform().localRotation(), math::euler({30, 45, 60})), 0.01f);
}

TEST_F(ClipProperties, ActiveFlagSwitchesAtHalf) {
  GameObject& root = object("Root");
  GameObject& light = object("Light", &root);
  // Two keys at the same time make a step: the value is 1 up to 0.5, 0 until 0.75 and 1 after
  // that. The samples at 0.25, 0.625 and 1 s fall one in each stretch, clear of the steps.
  player(root, clip(R"({"curves": [{"path": "Light", "property": "active",
                                    "keys": [[0, 1], [0.5, 1], [0.5, 0], [0.75, 0], [0.75, 1], [1, 1]]}]})"));
  frames(3);  // 0.25 s
  EXPECT_TRUE(light.activeSelf());
  frames(3);  // 0.625 s
  EXPECT_FALSE(light.activeSelf());
  frames(3);  // 1 s: back on from 0.75
  EXPECT_TRUE(light.activeSelf());
}

TEST_F(ClipProperties, RegisteredPropertiesReachComponentsByTypeName) {
  GameObject& root = object("Root");
  GameObject& bar = object("Bar", &root);
  GameObject& fancy = object("Fancy", &root);
  auto* plain = bar.addComponent<Gauge>();
  auto* derived = fancy.addComponent<FancyGauge>();
  // The last three curves have nothing to drive: Bar has no Image, there is no child called
  // Missing, and Gauge has no registered "colour". The clip still parses, unlike one with an
  // unknown built-in property, and the first two curves must work regardless of the others.
  player(root, clip(R"({"curves": [
      {"path": "Bar", "component": "Gauge", "property": "fill", "keys": [[0, 0], [1, 1]], "interpolation": "linear"},
      {"path": "Fancy", "component": "FancyGauge", "property": "fill", "keys": [[0, 2]]},
      {"path": "Bar", "component": "Image", "property": "fillAmount", "keys": [[0, 5]]},
      {"path": "Missing", "component": "Gauge", "property": "fill", "keys": [[0, 5]]},
      {"path": "Bar", "component": "Gauge", "property": "colour", "keys": [[0, 5]]}]})"));
  // Five frames are four steps, 0.5 s, halfway along the linear curve from 0 to 1.
  frames(5);  // 0.5 s
  EXPECT_NEAR(plain->fill, 0.5f, 1e-5);
  // Registered on the base type, found for the derived one.
  EXPECT_FLOAT_EQ(derived->fill, 2.f);
}

// Only the lookup by type info climbs to the base type. The lookup by name matches the exact type
// a property was registered on, so "FancyGauge" finds nothing there although the type inherits
// fill.
TEST_F(ClipProperties, AnimatedPropertyLookupWalksRegisteredBases) {
  const TypeInfo* fancy = TypeRegistry::instance().find("FancyGauge")->info;
  EXPECT_EQ(findAnimatedProperty(*fancy, "fill"), findAnimatedProperty("Gauge", "fill"));
  EXPECT_EQ(findAnimatedProperty(*fancy, "empty"), nullptr);
  EXPECT_EQ(findAnimatedProperty("FancyGauge", "fill"), nullptr);
}

// A clip is asked for by its path below either folder, without the extension, and takes the last
// part of that path as its name.
TEST_F(ClipProperties, ClipFilesAreFoundUnderClipsThenResources) {
  writeAsset("clips/ui/pulse.clip.json", R"({"curves": [{"property": "localScale.x", "keys": [[0, 1], [1, 2]]}]})");
  writeAsset("resources/fx/glow.clip.json",
             R"({"wrapMode": "loop", "curves": [{"property": "active", "keys": [[0, 1]]}]})");
  writeAsset("clips/broken.clip.json", R"({"curves": [{"property": "nope", "keys": [[0, 1]]}]})");
  auto pulse = loadClip("ui/pulse");
  ASSERT_OK(pulse);
  EXPECT_EQ((*pulse)->name(), "pulse");
  // Compares the pointers, not the contents: a second load has to hand out the same clip.
  EXPECT_EQ(*loadClip("ui/pulse"), *pulse) << "loaded once per engine";
  auto glow = loadClip("fx/glow");
  ASSERT_OK(glow);
  EXPECT_EQ((*glow)->wrapMode, WrapMode::Loop);
  // The resources interface and loadClip must share one loaded clip, or the same file would exist
  // twice.
  EXPECT_EQ(engine().resources().load<AnimationClip>("fx/glow"), *glow);
  // The full asset path with folder and extension is accepted too.
  EXPECT_OK(loadClip("clips/ui/pulse.clip.json"));

  // The parser's own message is kept and the file name is put in front of it.
  std::string error = tenring::testing::messageOf(loadClip("broken"));
  EXPECT_NE(error.find("broken.clip.json: curve 0 (self nope): unknown property"), std::string::npos) << error;
  error = tenring::testing::messageOf(loadClip("absent"));
  EXPECT_NE(error.find("absent.clip.json: not found"), std::string::npos) << error;
  EXPECT_FALSE(loadClip("../secrets"));
}

// The sample clips and controllers shipped with the game load cleanly.
TEST(ShippedClips, EveryFileUnderAssetsClipsLoads) {
  namespace fs = std::filesystem;
  // Reads the real asset folder, whose path is set at build time, and not the scratch assets that
  // the other tests write.
  const fs::path dir = fs::path(TENRING_ASSET_DIR) / "clips";
  int files = 0;
  for (auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    const std::string name = e.path().filename().string();
    std::ifstream in(e.path());
    // With exceptions turned off, invalid JSON comes back as a discarded value, so the assertion
    // below can report the file by name.
    auto j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << name;
    SCOPED_TRACE(name);
    if (name.ends_with(".clip.json")) {
      EXPECT_OK(parseClip(j));
    } else if (name.ends_with(".controller.json")) {
      // Stands in for the engine's clip loading, as no engine runs here. It looks only in the
      // clips folder, and a file that cannot be opened ends as a discarded parse, which becomes
      // the "missing" error. A controller that refers to an absent clip therefore fails the test.
      ClipResolver clips = [&](std::string_view p) -> Result<std::shared_ptr<AnimationClip>> {
        std::ifstream f(dir / (std::string(p) + ".clip.json"));
        auto cj = nlohmann::json::parse(f, nullptr, false);
        if (cj.is_discarded()) return plat::Error::at(std::string(p), "missing");
        return parseClip(cj);
      };
      EXPECT_OK(parseController(j, clips));
    } else {
      // Any other kind of file in the folder fails the test, which also catches a clip or
      // controller saved with a mistyped extension.
      ADD_FAILURE() << "unexpected file " << name;
    }
    ++files;
  }
  // Without this an empty folder would pass, since the loop would have checked nothing.
  EXPECT_GT(files, 0) << "no sample clips in " << dir;
}

}  // namespace
}  // namespace animtest
