#include "platform/ads/ad_sdk.hpp"

#include "platform/core/engine.hpp"

namespace plat {

int adFrames() {
  return engineFrames();
}

}  // namespace plat
