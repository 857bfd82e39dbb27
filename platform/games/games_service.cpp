#include "platform/games/games_service.hpp"

#include "platform/core/engine.hpp"
#include "platform/games/local_games_service.hpp"
#include "platform/games/reply.hpp"
#include "platform/storage/paths.hpp"

namespace plat::games {

namespace {
struct ServiceSlot {
  std::unique_ptr<Service> service;
};
}  // namespace

Service& service() {
  Engine& engine = Engine::current();
  auto& slot = engine.local<ServiceSlot>();
  if (!slot.service) {
    std::filesystem::path dir = engine.options().dataDir;
    if (dir.empty()) dir = storage::defaultDataDir();
    slot.service = std::make_unique<LocalGamesService>(dir / "games.sqlite", engine);
  }
  return *slot.service;
}

void setService(std::unique_ptr<Service> service) {
  Engine::current().local<ServiceSlot>().service = std::move(service);
}

namespace detail {

void postAfterFrames(Engine& engine, int frames, std::function<void()> fn) {
  if (frames <= 1) {
    engine.post(std::move(fn));
    return;
  }
  engine.post([&engine, frames, fn = std::move(fn)]() mutable { postAfterFrames(engine, frames - 1, std::move(fn)); });
}

}  // namespace detail

}  // namespace plat::games
