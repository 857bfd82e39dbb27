#pragma once
// An engine on scratch assets with the animation types registered, frames of
// an exact binary length, no cap on the frame length (so that one frame can
// jump over several events), and small components that clips drive and call.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/animated_property.hpp"
#include "platform/anim/animation.hpp"
#include "platform/anim/animation_clip.hpp"
#include "platform/anim/animator.hpp"
#include "platform/anim/register_types.hpp"
#include "platform/core/registry.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace animtest {

// Records the operations that clip events call on it.
struct Probe : plat::Behaviour {
  std::vector<std::string> calls;
  std::function<void()> onHit;  // run by Hit, for handlers that change what plays
  void Hit() {
    calls.push_back("Hit");
    if (onHit) onHit();
  }
  void Mark(std::string s) { calls.push_back("Mark:" + s); }
  void Count(int32_t n) { calls.push_back("Count:" + std::to_string(n)); }
  void Amount(float f) { calls.push_back("Amount:" + std::to_string(f)); }
};

// A component with a property registered for clips ("Gauge.fill"), and a
// type derived from it that inherits the property.
struct Gauge : plat::Behaviour {
  float fill = -1;
};
struct FancyGauge : Gauge {};

inline void registerTestTypes() {
  static const int key = 0;
  auto& reg = plat::TypeRegistry::instance();
  if (!reg.once(&key)) return;
  reg.component<Probe>("AnimProbe")
      .method("Hit", &Probe::Hit)
      .method("Mark", &Probe::Mark)
      .method("Count", &Probe::Count)
      .method("Amount", &Probe::Amount);
  reg.component<Gauge>("Gauge");
  reg.component<FancyGauge, Gauge>("FancyGauge");
  plat::registerAnimatedProperty("Gauge", "fill", [](plat::Component& c, float v) { static_cast<Gauge&>(c).fill = v; });
}

class AnimTest : public tenring::testing::EngineFixture {
 protected:
  static constexpr float kDt = 0.125f;

  void configure(plat::EngineOptions& o) override { o.maximumDeltaTime = 10; }
  void SetUp() override {
    EngineFixture::SetUp();
    useScratchAssets();
    plat::registerAnimTypes();
    registerTestTypes();
  }

  static std::shared_ptr<plat::AnimationClip> clip(const std::string& text, const std::string& name = "clip") {
    auto c = plat::parseClip(nlohmann::json::parse(text));
    EXPECT_OK(c);
    if (!c) return nullptr;
    (*c)->setName(name);
    return *c;
  }

  plat::GameObject& object(const std::string& name, plat::GameObject* parent = nullptr, bool rect = false) {
    plat::GameObject& g = engine().createObject(name, rect);
    if (parent) g.transform().setParent(&parent->transform(), false);
    return g;
  }

  // A legacy player on `g` playing `c` from its start; the first frame
  // after this shows time 0.
  plat::Animation& player(plat::GameObject& g, std::shared_ptr<plat::AnimationClip> c) {
    auto* a = g.addComponent<plat::Animation>();
    a->clip = c;
    a->play();
    return *a;
  }

  void frames(int n, float dt = kDt) { step(n, dt); }
};

}  // namespace animtest
