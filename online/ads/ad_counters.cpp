#include "online/ads/ad_counters.hpp"

#include "platform/core/engine.hpp"

AdCounters& AdCounters::current() {
  return plat::Engine::current().local<AdCounters>();
}
