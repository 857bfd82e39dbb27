#include "platform/core/engine.hpp"

namespace plat {

int engineFrames() {
  return 1;
}

}  // namespace plat
