#pragma once
// Named offscreen surfaces that cameras draw into (the rifle scope's view).
// The registry only records names and sizes; the backends keep the pixels.
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct RenderTarget {
  std::string name;
  int width = 0, height = 0;
};

// Per engine: a fresh engine starts with no targets.
namespace RenderTargets {
// Makes the target, or resizes the one of that name. Sizes must be positive
// (asserted). The reference stays valid for the engine's lifetime.
RenderTarget& create(std::string name, int width, int height);
// The target of that name, or nullptr.
RenderTarget* get(std::string_view name);
// Every target, ordered by name.
std::vector<const RenderTarget*> all();
}  // namespace RenderTargets

}  // namespace plat
