#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/tq_object.hpp"
#include "platform/anim/animation.hpp"
#include "platform/core/template.hpp"
#include "platform/core/transform.hpp"
#include "platform/fx/particle_system.hpp"
#include "platform/math/ease.hpp"
#include "platform/ui/image.hpp"
#include "shell/anim/action_in_anim.hpp"
#include "shell/anim/curve_animators.hpp"
#include "shell/anim/physics_anims.hpp"
#include "shell/anim/tween_motions.hpp"
#include "tests/shell/anim/anim_fixture.hpp"

namespace {

using anim_testing::AnimFixture;
using plat::GameObject;
using plat::Vec3;

constexpr const char* kBadge = R"({"object": {
  "name": "Badge",
  "rect": true,
  "components": [
    {"type": "Image", "color": [1, 0, 0, 1]},
    {"type": "TqColorAnim", "animCurve": [[0, 0, 1, 1], [1, 1, 1, 1]], "startColor": [0, 0, 0, 1], "endColor": "#FFFFFF"},
    {"type": "TqLocalScaleAnim", "x": true, "y": true, "startDelay": 0.25, "disableOnAnimEnd": true,
     "animCurve": {"keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": 2}]}},
    {"type": "TqActionInAnim", "poolName": "fx", "spawnAnchorTag": "fxAnchor",
     "objAnim": [{"obj": "Badge/Icon", "animName": "wave"}],
     "prefabObj": ["Badge/Spark"], "particleObj": [{"ref": "Badge/Sparks"}]},
    {"type": "TqObject"},
    {"type": "Animation", "clip": "kit/open"},
    {"type": "ClothFix"}
  ],
  "children": [
    {"name": "Icon", "components": [
      {"type": "Animation", "playAutomatically": false, "clips": ["kit/wave"]},
      {"type": "TqRandomRotAnim", "z": true, "range": 10, "speed": 30, "loop": true, "easetype": "easeOutSine"},
      {"type": "TqRandomMoveToPoint", "target": "Badge/Icon", "easetype": "InOutBack", "minRange": [0, 0, 0],
       "maxRange": [1, 1, 0]}
    ]},
    {"name": "Spark", "active": false},
    {"name": "Sparks", "components": [{"type": "ParticleSystem", "playOnAwake": false}]}
  ]
}})";

class AnimTemplateTest : public AnimFixture {
 protected:
  void SetUp() override {
    AnimFixture::SetUp();
    writeAsset("clips/kit/open.clip.json", R"({"length": 0.5, "events": [
      {"time": 0.1, "function": "playAnimOfObject", "int": 0},
      {"time": 0.5, "function": "sendActionEnd"}]})");
    writeAsset("clips/kit/wave.clip.json", R"({"length": 2, "wrapMode": "loop"})");
  }
};

TEST_F(AnimTemplateTest, ATemplateOfAnimationComponentsLoadsAndRuns) {
  writeAsset("templates/badge.json", kBadge);
  plat::Result<plat::Template> t = plat::loadTemplateFile("badge");
  ASSERT_OK(t);
  plat::Result<GameObject*> made = plat::instantiate(*t);
  ASSERT_OK(made);
  GameObject& badge = **made;
  GameObject& icon = badge.transform().find("Icon")->gameObject();

  auto* scale = badge.getComponent<TqLocalScaleAnim>();
  ASSERT_NE(scale, nullptr);
  ASSERT_EQ(scale->animCurve.keys.size(), 2u);
  EXPECT_FLOAT_EQ(scale->animLength, 0.75f);
  auto* action = badge.getComponent<TqActionInAnim>();
  ASSERT_EQ(action->objAnim.size(), 1u);
  EXPECT_EQ(action->objAnim[0].obj.get(), &icon);
  EXPECT_EQ(action->objAnim[0].animName, "wave");
  EXPECT_EQ(action->prefabObj[0]->name(), "Spark");
  EXPECT_EQ(action->particleObj[0].get(),
            badge.transform().find("Sparks")->gameObject().getComponent<plat::ParticleSystem>());
  EXPECT_EQ(action->spawnAnchorTag, "fxAnchor");
  EXPECT_EQ(icon.getComponent<TqRandomRotAnim>()->easetype, plat::ease::Ease::OutSine);
  auto* move = icon.getComponent<TqRandomMoveToPoint>();
  EXPECT_EQ(move->easetype, plat::ease::Ease::InOutBack);
  EXPECT_EQ(move->target.get(), &icon.transform());
  EXPECT_NE(badge.getComponent<ClothFix>(), nullptr);

  int ends = 0;
  badge.getComponent<TqObject>()->OnActionEnd.add_OnAction(TqHandler<>([&] { ++ends; }));
  stepSeconds(0.2f);
  // The opening clip's event played the icon's clip through the entry.
  EXPECT_TRUE(icon.getComponent<plat::Animation>()->isPlaying("wave"));
  EXPECT_EQ(badge.transform().localScale(), Vec3(1, 1, 1));              // still within its delay
  EXPECT_NEAR(badge.getComponent<plat::Image>()->color.g, 0.2f, 0.02f);  // a straight curve
  stepSeconds(0.8f);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(scale->enabled());
  EXPECT_EQ(badge.transform().localScale(), Vec3(2, 2, 1));
}

TEST_F(AnimTemplateTest, ABadFieldStopsTheLoadNamingTheFileObjectComponentAndField) {
  struct Row {
    const char* name;
    const char* component;
    const char* field;
    const char* fragment;  // of the message
  };
  for (Row row : {Row{"unknown easing", R"({"type": "TqRandomRotAnim", "easetype": "wobbly"})", "easetype", "wobbly"},
                  Row{"malformed curve", R"({"type": "TqLocalRotAnim", "animCurve": [[0, "a"]]})", "animCurve", ""},
                  Row{"unknown entry member", R"({"type": "TqActionInAnim", "objAnim": [{"obj": null, "clip": "x"}]})",
                      "objAnim[0].clip", "unknown member"}}) {
    SCOPED_TRACE(row.name);
    writeAsset("templates/broken.json",
               std::string(R"({"object": {"name": "Broken", "components": [)") + row.component + "]}}");
    plat::Result<plat::Template> t = plat::readTemplate(scratchAssetDir() / "templates/broken.json", "broken");
    ASSERT_FALSE(t);
    const std::string message = tenring::testing::messageOf(t);
    EXPECT_NE(message.find("broken.json"), std::string::npos) << message;
    EXPECT_NE(message.find("'Broken'"), std::string::npos) << message;
    EXPECT_NE(message.find(std::string("field '") + row.field + "'"), std::string::npos) << message;
    EXPECT_NE(message.find(row.fragment), std::string::npos) << message;
  }
}

}  // namespace
