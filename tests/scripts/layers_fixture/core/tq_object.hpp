#pragma once
#include "platform/ui/button.hpp"

namespace tenring {

struct TqObject {
  plat::Button button;
};

}  // namespace tenring
