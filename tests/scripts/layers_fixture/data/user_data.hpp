#pragma once
#include "core/tq_object.hpp"

namespace tenring {

struct UserData {
  TqObject object;
};

}  // namespace tenring
