#include "data/tq_setting.hpp"

#include "platform/core/engine.hpp"

namespace {
struct Live {
  plat::Ref<TqSetting> instance;
};
plat::EngineLocal<Live> gLive;
}  // namespace

TqSetting* TqSetting::Instance() {
  return gLive->instance.get();
}

void TqSetting::awake() {
  gLive->instance = this;
}
