#pragma once
#include "platform/core/signal.hpp"

namespace plat {

struct AdSdk {
  Signal<bool> onClosed;
};

}  // namespace plat
