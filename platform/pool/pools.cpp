#include "platform/pool/pools.hpp"

#include <memory>
#include <vector>

#include "platform/core/engine.hpp"

namespace plat::Pools {

namespace {
struct PoolTable {
  std::vector<std::unique_ptr<SpawnPool>> pools;
};
PoolTable& table() {
  return Engine::current().local<PoolTable>();
}
}  // namespace

bool exists(std::string_view name) {
  return get(name) != nullptr;
}

SpawnPool& create(std::string_view name) {
  if (SpawnPool* p = get(name)) return *p;
  auto& pools = table().pools;
  pools.push_back(std::make_unique<SpawnPool>(std::string(name)));
  return *pools.back();
}

SpawnPool* get(std::string_view name) {
  for (auto& p : table().pools)
    if (p->name() == name) return p.get();
  return nullptr;
}

void destroyAll() {
  // Taken out first: a copy's hooks must not find a pool being torn down.
  std::vector<std::unique_ptr<SpawnPool>> pools = std::move(table().pools);
  table().pools.clear();
  for (auto& p : pools) p->destroyEverything();
}

}  // namespace plat::Pools
