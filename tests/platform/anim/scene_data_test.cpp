// Animators and players written in scene data, and their by-name operations.
#include <gtest/gtest.h>

#include "platform/core/messages.hpp"
#include "platform/core/template.hpp"
#include "tests/platform/anim/anim_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace animtest {
namespace {

using namespace plat;

class AnimSceneData : public AnimTest {
 protected:
  void SetUp() override {
    AnimTest::SetUp();
    writeAsset("clips/pulse.clip.json", R"({"length": 1, "curves": [{"property": "localScale.x",
        "keys": [[0, 1], [1, 3]], "interpolation": "linear"}]})");
    writeAsset("clips/wave.clip.json", R"({"length": 1, "curves": [{"property": "localScale.y", "keys": [[0, 2]]}]})");
    writeAsset("clips/lamp.controller.json", R"({"parameters": [{"name": "go", "type": "trigger"}],
        "layers": [{"states": [{"name": "off"}, {"name": "on", "clip": "pulse"}],
                    "transitions": [{"from": "off", "to": "on", "conditions": [{"param": "go"}]}]}]})");
  }
  Result<GameObject*> build(const std::string& text) {
    Template t{"test", "test.json", std::make_shared<const nlohmann::json>(nlohmann::json::parse(text))};
    return instantiate(t);
  }
};

TEST_F(AnimSceneData, FieldsNameClipsAndControllersByPath) {
  auto built = build(R"({"name": "Lamp", "components": [
      {"type": "Animator", "controller": "lamp", "speed": 2, "updateMode": "unscaledTime"},
      {"type": "Animation", "clip": "pulse", "clips": ["wave"], "playAutomatically": false, "wrapMode": "loop"}]})");
  ASSERT_OK(built);
  GameObject* g = *built;
  auto* animator = g->getComponent<Animator>();
  auto* player = g->getComponent<Animation>();
  ASSERT_TRUE(animator && player);
  EXPECT_EQ(animator->controller->name(), "lamp");
  EXPECT_FLOAT_EQ(animator->speed, 2.f);
  EXPECT_EQ(animator->updateMode, Animator::UpdateMode::UnscaledTime);
  EXPECT_EQ(player->clipCount(), 2);
  EXPECT_EQ(player->wrapMode, WrapMode::Loop);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->state("pulse")->clip(), animator->controller->layers[0].states[1].clip)
      << "one clip file, one asset";
}

TEST_F(AnimSceneData, BadFieldsAreLoadErrorsNamingTheField) {
  struct Case {
    const char* component;
    const char* message;
  } cases[] = {
      {R"({"type": "Animator", "controller": "missing"})", "component 'Animator', field 'controller': "},
      {R"({"type": "Animator", "controller": 3})", "field 'controller': expected a path"},
      {R"({"type": "Animation", "clips": ["pulse", "nothing"]})", "field 'clips[1]': "},
      {R"({"type": "Animation", "wrapMode": "sideways"})", "unknown value \"sideways\""},
      {R"({"type": "Animation", "clip": {"curves": [{"property": "x", "keys": [[0, 1]]}]}})",
       "field 'clip': curve 0 (self x): unknown property"},
  };
  for (const Case& c : cases) {
    auto built = build(std::string(R"({"name": "Bad", "components": [)") + c.component + "]}");
    EXPECT_FALSE(built);
    const std::string error = tenring::testing::messageOf(built);
    EXPECT_NE(error.find(c.message), std::string::npos) << c.component << "\n  gave: " << error;
  }
}

TEST_F(AnimSceneData, OperationsCanBeCalledByName) {
  auto built = build(R"({"name": "Lamp", "components": [{"type": "Animator", "controller": "lamp"},
      {"type": "Animation", "clips": ["wave"], "playAutomatically": false}]})");
  ASSERT_OK(built);
  GameObject* g = *built;
  frames(1);
  EXPECT_EQ(sendMessage(*g, "setTrigger", Value(std::string("go"))), 1);
  frames(1);
  EXPECT_TRUE(g->getComponent<Animator>()->currentStateInfo().isName("on"));
  EXPECT_EQ(sendMessage(*g, "play", Value(std::string("wave"))), 2) << "both types take play(string)";
  EXPECT_TRUE(g->getComponent<Animation>()->isPlaying("wave"));
  EXPECT_EQ(sendMessage(*g, "stop"), 1);
  EXPECT_FALSE(g->getComponent<Animation>()->isPlaying());
}

}  // namespace
}  // namespace animtest
