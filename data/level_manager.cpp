#include "data/level_manager.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"

void LevelManager::Load(const std::string& name, std::function<void()> callback) {
  plat::Engine& engine = plat::Engine::current();
  plat::GameObject& obj = engine.createObject("LevelManager");
  engine.dontDestroyOnLoad(obj);
  LevelManager* loader = obj.addComponent<LevelManager>();
  loader->startRoutine(loader->LoadRoutine(name, std::move(callback)));
}

plat::Routine LevelManager::LoadRoutine(std::string name, std::function<void()> callback) {
  plat::Engine& engine = plat::Engine::current();
  auto load = engine.scenes().loadAsync(name, plat::LoadMode::Single, false);
  if (load) {
    while (load->progress() < 0.9f && !load->isDone()) co_await plat::NextFrame{};
    load->setAllowActivation(true);
    while (!load->isDone()) co_await plat::NextFrame{};
    if (load->error().empty() && callback) callback();
  }
  engine.destroy(gameObject());
}
