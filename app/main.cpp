// The game's executable: runs a scene in a window, or headless with fixed
// frames for tests and tools.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/demo/demo_components.hpp"
#include "app/runner.hpp"
#include "platform/all/register_platform.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/storage/paths.hpp"
#ifdef TENRING_HAVE_SDL
#include "platform/backend/sdl/sdl_window.hpp"
#endif

namespace {

std::filesystem::path assetDir() {
  if (const char* env = std::getenv("TENRING_ASSETS"); env && *env) return env;
  return TENRING_ASSET_DIR;
}

void registerAllTypes() {
  plat::registerPlatformTypes();
  demo::registerTypes();
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Tenring: a one-finger shooting-sports game"};
  cli.set_version_flag("--version", std::string("tenring ") + TENRING_VERSION);
  std::string dataDir, scene;
  bool headless = false;
  int frames = -1;
  uint64_t seed = 0;
  cli.add_option("--data-dir", dataDir, "Folder for the player's data and preferences");
  cli.add_flag("--headless", headless, "Run without a window, stepping frames at a fixed rate");
  cli.add_option("--frames", frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
  cli.add_option("--scene", scene, "Load this scene instead of the boot scene");
  cli.add_option("--seed", seed, "Seed of the random draws");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int code = cli.exit(e);
    return code == 0 ? 0 : 2;
  }

  plat::EngineOptions options;
  options.assetDir = assetDir();
  if (!dataDir.empty()) {
    options.dataDir = dataDir;
    options.configDir = dataDir;
  } else {
    options.dataDir = plat::storage::defaultDataDir();
    options.configDir = plat::storage::defaultConfigDir();
  }
  options.seed = seed;

  registerAllTypes();
  plat::Engine engine(options);
  auto& scenes = engine.scenes();
  if (scenes.buildList().empty()) {
    std::fprintf(stderr, "tenring: no scenes found under %s\n", (options.assetDir / "scenes").c_str());
    return 1;
  }
  if (scene.empty()) scene = scenes.buildList().front();
  if (!scenes.hasScene(scene)) {
    std::fprintf(stderr, "tenring: unknown scene '%s' (known:", scene.c_str());
    for (auto& s : scenes.buildList()) std::fprintf(stderr, " %s", s.c_str());
    std::fprintf(stderr, ")\n");
    return 2;
  }
  if (std::string err = scenes.loadImmediately(scene); !err.empty()) {
    std::fprintf(stderr, "tenring: %s\n", err.c_str());
    return 1;
  }

  if (!headless) {
#ifdef TENRING_HAVE_SDL
    std::string why;
    if (plat::sdl::displayAvailable(&why)) {
      plat::sdl::WindowOptions w;
      w.frames = frames;
      int rc = plat::sdl::runWindow(engine, w);
      engine.quit();
      return rc;
    }
    std::fprintf(stderr, "tenring: no display available (%s); running headless for a few seconds\n", why.c_str());
#else
    std::fprintf(stderr, "tenring: built without a window; running headless for a few seconds\n");
#endif
    app::HeadlessRun run;
    run.frames = frames;
    run.paceSeconds = 3.0;
    int n = app::runHeadless(engine, run);
    std::printf("ran %d frames of scene '%s'\n", n, scene.c_str());
    engine.quit();
    return 0;
  }

  app::HeadlessRun run;
  run.frames = frames;
  int n = app::runHeadless(engine, run);
  std::printf("ran %d frames of scene '%s'\n", n, scene.c_str());
  engine.quit();
  return 0;
}
