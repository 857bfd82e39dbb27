#include "data/tq_setting.hpp"

#include "platform/core/engine.hpp"

namespace {
struct Live {
  plat::Ref<TqSetting> instance;
};
Live& live() {
  return plat::Engine::current().local<Live>();
}
}  // namespace

TqSetting* TqSetting::Instance() {
  return live().instance.get();
}

void TqSetting::awake() {
  live().instance = this;
}
