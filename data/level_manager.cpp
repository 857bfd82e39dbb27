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
  if (auto load = engine.scenes().loadAsync(name, plat::LoadMode::Single, false)) {
    while (load->progress() < 0.9f && !load->isDone()) co_await plat::NextFrame{};
    load->setAllowActivation(true);
    while (!load->isDone()) co_await plat::NextFrame{};
  } else {
    // An unknown scene: the request ends at once, but the caller still hears
    // of it after Load has returned, as it does of a load that went through.
    co_await plat::NextFrame{};
  }
  // Once the load has ended, whether the scene came or not.
  if (callback) callback();
  engine.destroy(gameObject());
}
