/*
 * Drives a small scene's moving objects, label and sparks. Some components take one step per frame
 * in update(), scaled by the frame's time, while others start a routine in onEnable that loops and
 * suspends between steps. registerTypes gives the classes and their tunable fields the names they
 * are known by in the type registry.
 */
#include "app/demo/demo_components.hpp"

#include <cmath>

#include "platform/audio/audio_source.hpp"
#include "platform/core/app.hpp"
#include "platform/core/log.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/time.hpp"
#include "platform/i18n/localization.hpp"
#include "platform/math/random.hpp"
#include "platform/pool/pools.hpp"
#include "platform/ui/text.hpp"

namespace demo {

void Spinner::update() {
  transform().rotate(speed * plat::Time::deltaTime());
}

void Shuttle::onEnable() {
  startRoutine(run());
}

plat::Routine Shuttle::run() {
  for (;;) {
    for (int leg = 0; leg < 2; ++leg) {
      plat::Vec3 a = leg == 0 ? from : to, b = leg == 0 ? to : from;
      // Position is worked out from the leg's ends, not added up, so no error builds. With
      // legSeconds 1.5, t = 0.75 gives the halfway point; zero or less skips the loop, and so the
      // division.
      for (float t = 0; t < legSeconds; t += plat::Time::deltaTime()) {
        transform().setLocalPosition(a + (b - a) * (t / legSeconds));
        co_await plat::NextFrame{};
      }
      // The loop stops before placing the object at t = legSeconds, so the end point is set
      // exactly here.
      transform().setLocalPosition(b);
      ++legs;
      co_await plat::WaitSeconds{pauseSeconds};
    }
  }
}

void Orbiter::update() {
  angle_ += degreesPerSecond * plat::Time::deltaTime();
  // angle_ is kept in degrees, but cos and sin take radians; at 120 degrees a second a circle
  // takes three seconds.
  float r = angle_ * plat::math::kDeg2Rad;
  transform().setLocalPosition({std::cos(r) * radius, std::sin(r) * radius, 0.f});
}

void LocalizedLabel::onEnable() {
  OnLocalize();
}

void LocalizedLabel::update() {
  plat::Input& in = plat::Engine::current().input();
  bool tapped = in.mouseButtonDown(0);
  // Mouse and touches feed one flag, so a press reported as both switches the language once, not
  // there and back.
  for (int i = 0; i < in.touchCount(); ++i) tapped = tapped || in.touch(i).phase == plat::TouchPhase::Began;
  if (!tapped) return;
  plat::Localization::setLanguage(plat::Localization::language() == "korean" ? "english" : "korean");
  if (auto* click = getComponent<plat::AudioSource>()) click->play();
}

void LocalizedLabel::OnLocalize() {
  std::string text = plat::Localization::get(key);
  // With no text for the key, the label keeps what it shows.
  if (text.empty()) return;
  if (auto* label = getComponent<plat::Text>()) label->text = text;
}

void SparkFountain::onEnable() {
  startRoutine(run());
}

plat::Routine SparkFountain::run() {
  if (!spark.valid()) {
    plat::logWarning("the spark fountain '" + name() + "' has no template and spawns nothing");
    co_return;
  }
  plat::SpawnPool& pool = plat::Pools::create(poolName);
  for (;;) {
    plat::Vec3 at{plat::rnd::range(-area.x, area.x), plat::rnd::range(-area.y, area.y), 0.f};
    if (plat::Transform* copy = pool.spawn(spark, at, plat::math::identity())) {
      ++spawned;
      plat::Ref<plat::Transform> ref(copy);
      // Values go in as parameters, not captures: the coroutine's frame keeps its parameters,
      // while the lambda object dies with this statement.
      startRoutine([](plat::Ref<plat::Transform> t, std::string name, float wait) -> plat::Routine {
        co_await plat::WaitSeconds{wait};
        // Pool and copy may both be gone after the wait, so each is checked again.
        if (plat::SpawnPool* p = plat::Pools::get(name); p && t) p->despawn(*t.get());
      }(ref, poolName, life));
    }
    co_await plat::WaitSeconds{interval};
  }
}

void QuitOnBack::update() {
  if (plat::Engine::current().input().backKeyDown()) plat::App::quit();
}

void registerTypes() {
  static const int key = 0;
  auto& reg = plat::TypeRegistry::instance();
  // The address of key, not its value, identifies this registration.
  if (!reg.once(&key)) return;
  reg.component<Spinner>("Spinner").field("speed", &Spinner::speed);
  reg.component<Shuttle>("Shuttle")
      .field("from", &Shuttle::from)
      .field("to", &Shuttle::to)
      .field("legSeconds", &Shuttle::legSeconds)
      .field("pauseSeconds", &Shuttle::pauseSeconds);
  reg.component<Orbiter>("Orbiter")
      .field("radius", &Orbiter::radius)
      .field("degreesPerSecond", &Orbiter::degreesPerSecond);
  reg.component<LocalizedLabel>("LocalizedLabel")
      .field("key", &LocalizedLabel::key)
      .method("OnLocalize", &LocalizedLabel::OnLocalize);
  reg.component<QuitOnBack>("QuitOnBack");
  reg.component<SparkFountain>("SparkFountain")
      .field("poolName", &SparkFountain::poolName)
      .field("spark", &SparkFountain::spark)
      .field("interval", &SparkFountain::interval)
      .field("life", &SparkFountain::life)
      .field("area", &SparkFountain::area);
}

}  // namespace demo
