#include "platform/ads/ad_sdk.hpp"

#include "platform/ads/local_ad_sdk.hpp"
#include "platform/core/engine.hpp"

namespace plat::ads {

namespace {
struct SdkSlot {
  std::unique_ptr<Sdk> sdk;
};
}  // namespace

Sdk& sdk() {
  Engine& engine = Engine::current();
  auto& slot = engine.local<SdkSlot>();
  if (!slot.sdk) slot.sdk = std::make_unique<LocalAdSdk>(engine);
  return *slot.sdk;
}

void setSdk(std::unique_ptr<Sdk> sdk) {
  Engine::current().local<SdkSlot>().sdk = std::move(sdk);
}

}  // namespace plat::ads
