#include "data/user_data.hpp"

#include "platform/core/engine.hpp"

namespace tenring {

int userDataFrames() {
  return plat::engineFrames();
}

}  // namespace tenring
