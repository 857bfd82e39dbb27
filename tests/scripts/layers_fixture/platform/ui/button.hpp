#pragma once
#include "platform/core/signal.hpp"

namespace plat {

struct Button {
  Signal<> onClick;
};

}  // namespace plat
