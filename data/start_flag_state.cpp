#include "data/start_flag_state.hpp"

#include "platform/core/engine.hpp"

namespace {
struct Flag {
  bool value = false;
};
Flag& flag() {
  return plat::Engine::current().local<Flag>();
}
}  // namespace

namespace StartFlagState {

bool isStart() {
  return flag().value;
}
void isStart(bool value) {
  flag().value = value;
}

}  // namespace StartFlagState
