#include "platform/ui/button.hpp"

#include "platform/core/engine.hpp"

namespace plat {

int buttonFrames() {
  return engineFrames();
}

}  // namespace plat
