#pragma once

namespace plat {

template <class... Args>
struct Signal {
  void emit(Args...) const {}
};

}  // namespace plat
