#include "platform/render/sorting_layers.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"

namespace plat::SortingLayers {

namespace {
struct State {
  std::vector<std::string> names{std::string(kDefault)};
  uint32_t version = 1;
};
State& state() {
  return Engine::current().local<State>();
}
}  // namespace

const std::vector<std::string>& names() {
  return state().names;
}

int add(std::string name) {
  if (int i = indexOf(name); i >= 0) return i;
  state().names.push_back(std::move(name));
  ++state().version;
  return static_cast<int>(state().names.size()) - 1;
}

void set(std::vector<std::string> list) {
  std::vector<std::string> out;
  if (std::find(list.begin(), list.end(), kDefault) == list.end()) out.emplace_back(kDefault);
  for (auto& n : list)
    if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(std::move(n));
  state().names = std::move(out);
  ++state().version;
}

int indexOf(std::string_view name) {
  const auto& v = state().names;
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i] == name) return static_cast<int>(i);
  return -1;
}

int drawIndex(std::string_view name) {
  int i = name.empty() ? -1 : indexOf(name);
  return i >= 0 ? i : indexOf(kDefault);
}

uint32_t version() {
  return state().version;
}

}  // namespace plat::SortingLayers
