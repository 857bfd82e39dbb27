#include "platform/space/render_target.hpp"

#include <cassert>
#include <map>
#include <memory>

#include "platform/core/engine.hpp"

namespace plat {

namespace {
struct TargetTable {
  std::map<std::string, std::unique_ptr<RenderTarget>, std::less<>> byName;
};
TargetTable& table() {
  return Engine::current().local<TargetTable>();
}
}  // namespace

namespace RenderTargets {

RenderTarget& create(std::string name, int width, int height) {
  assert(width > 0 && height > 0 && "a render target needs a positive size");
  auto& slot = table().byName[name];
  if (!slot) slot = std::make_unique<RenderTarget>(RenderTarget{std::move(name), 0, 0});
  slot->width = width > 0 ? width : 1;
  slot->height = height > 0 ? height : 1;
  return *slot;
}

RenderTarget* get(std::string_view name) {
  auto& m = table().byName;
  auto it = m.find(name);
  return it == m.end() ? nullptr : it->second.get();
}

std::vector<const RenderTarget*> all() {
  std::vector<const RenderTarget*> out;
  for (auto& [name, t] : table().byName) out.push_back(t.get());
  return out;
}

}  // namespace RenderTargets
}  // namespace plat
