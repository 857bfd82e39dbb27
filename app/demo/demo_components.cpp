#include "app/demo/demo_components.hpp"

#include <cmath>

#include "platform/core/registry.hpp"
#include "platform/core/time.hpp"

namespace demo {

void Spinner::update() { transform().rotate(speed * plat::Time::deltaTime()); }

void Shuttle::onEnable() { startRoutine(run()); }

plat::Routine Shuttle::run() {
  for (;;) {
    for (int leg = 0; leg < 2; ++leg) {
      plat::Vec3 a = leg == 0 ? from : to, b = leg == 0 ? to : from;
      for (float t = 0; t < legSeconds; t += plat::Time::deltaTime()) {
        transform().setLocalPosition(a + (b - a) * (t / legSeconds));
        co_await plat::NextFrame{};
      }
      transform().setLocalPosition(b);
      ++legs;
      co_await plat::WaitSeconds{pauseSeconds};
    }
  }
}

void Orbiter::update() {
  angle_ += degreesPerSecond * plat::Time::deltaTime();
  float r = angle_ * plat::math::kDeg2Rad;
  transform().setLocalPosition({std::cos(r) * radius, std::sin(r) * radius, 0.f});
}

void registerTypes() {
  static const int key = 0;
  auto& reg = plat::TypeRegistry::instance();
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
}

}  // namespace demo
