#include "core/tq_object.hpp"

#include "platform/ads/ad_sdk.hpp"

namespace tenring {

int tqObjectFrames() {
  return 1;
}

}  // namespace tenring
