// The game's executable: runs a scene in a window, or headless with fixed
// frames for tests and tools.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/bot/bot.hpp"
#include "app/demo/demo_components.hpp"
#include "app/install_game.hpp"
#include "app/runner.hpp"
#include "app/save_tool.hpp"
#include "app/script/script.hpp"
#include "bridge/register_types.hpp"
#include "platform/backend/headless/screenshot.hpp"
#include "platform/core/app.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/storage/folder_lock.hpp"
#include "platform/storage/paths.hpp"
#include "shell/register_types.hpp"
#ifdef TENRING_HAVE_SDL
#include "platform/backend/sdl/sdl_window.hpp"
#endif

namespace {

// The scripted player's screen: headless, the engine's screen size...
class HeadlessScreen final : public app::ScriptHost {
 public:
  void resize(int width, int height) override { plat::Screen::setSize(width, height); }
};

#ifdef TENRING_HAVE_SDL
// ...and in a window, the window's.
class WindowScreen final : public app::ScriptHost {
 public:
  explicit WindowScreen(plat::sdl::WindowControl& control) : control_(control) {}
  void resize(int width, int height) override { control_.resize(width, height); }

 private:
  plat::sdl::WindowControl& control_;
};
#endif

std::filesystem::path assetDir() {
  if (const char* env = std::getenv("TENRING_ASSETS"); env && *env) return env;
  return TENRING_ASSET_DIR;
}

// The data files the build generates (sounds, the shipped default profile).
std::filesystem::path generatedAssetDir() {
  if (const char* env = std::getenv("TENRING_GENERATED_ASSETS"); env && *env) return env;
  return TENRING_GENERATED_ASSET_DIR;
}

void registerAllTypes() {
  registerGameTypes();
  demo::registerTypes();
}

int runGame(int argc, char** argv) {
  CLI::App cli{"Tenring: a one-finger shooting-sports game"};
  cli.set_version_flag("--version", std::string("tenring ") + TENRING_VERSION);
  std::string dataDir, scene, screenshot, scriptFile, size;
  bool headless = false;
  int frames = -1;
  uint64_t seed = 0;
  cli.add_option("--data-dir", dataDir, "Folder for the player's data and preferences");
  CLI::Option* headlessFlag =
      cli.add_flag("--headless", headless, "Run without a window, stepping frames at a fixed rate");
  cli.add_option("--frames", frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
  cli.add_option("--scene", scene, "Load this scene instead of the boot scene");
  cli.add_option("--seed", seed, "Seed of the random draws");
  cli.add_option("--screenshot", screenshot, "After the last frame, write a picture of the screen to this PNG file")
      ->needs(headlessFlag);
  cli.add_option("--script", scriptFile, "Play the steps of this file as the player's taps, drags and keys");
  std::optional<float> botSkill;
  std::string discipline = "airgun";
  int botMatches = 1;
  cli.add_option("--bot", botSkill, "Let the bot play, with this skill from 0 to 1 (0.8 when not given)")
      ->expected(0, 1)
      ->default_str("0.8");
  cli.add_option("--discipline", discipline, "The bot's discipline: airgun, shotgun or airpistol")
      ->check(CLI::IsMember({"airgun", "shotgun", "airpistol"}));
  cli.add_option("--matches", botMatches, "How many matches the bot plays (1 by default)")->check(CLI::PositiveNumber);
  cli.add_option("--size", size, "The screen's size WxH in pixels (headless) or the window's first size")
      ->check([](const std::string& v) {
        return app::parseSize(v) ? std::string() : "expected WIDTHxHEIGHT, each from 1 to 16384 (for example 768x1360)";
      });
  std::unique_ptr<app::SaveCommands> save = app::addSaveCommands(cli);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int code = cli.exit(e);
    return code == 0 ? 0 : 2;
  }

  // A script with a mistake stops here, before anything starts.
  std::optional<app::Script> script;
  if (!scriptFile.empty()) {
    plat::Result<app::Script> read = app::readScript(scriptFile);
    if (!read) {
      std::fprintf(stderr, "tenring: %s\n", read.error().message().c_str());
      return 2;
    }
    script = std::move(read).value();
  }
  const bool bot = cli.count("--bot") > 0;
  if (bot && script) {
    std::fprintf(stderr, "tenring: give --bot or --script, not both\n");
    return 2;
  }
  // 0 x 0: not given.
  int sizeW = 0, sizeH = 0;
  if (const auto parsed = app::parseSize(size)) std::tie(sizeW, sizeH) = *parsed;

  plat::EngineOptions options;
  options.assetDir = assetDir();
  options.generatedAssetDirs = {generatedAssetDir()};
  if (!dataDir.empty()) {
    options.dataDir = dataDir;
    options.configDir = dataDir;
  } else {
    options.dataDir = plat::storage::defaultDataDir();
    options.configDir = plat::storage::defaultConfigDir();
  }
  options.seed = seed;
  if (sizeW > 0) {
    options.screenWidth = sizeW;
    options.screenHeight = sizeH;
  }

  // One game (or save tool) per data folder: two would tear each other's saves.
  plat::Result<plat::storage::FolderLock> folderLock = plat::storage::FolderLock::acquire(options.dataDir);
  if (!folderLock) {
    std::fprintf(stderr, "tenring: %s\n", folderLock.error().message().c_str());
    return 1;
  }

  registerAllTypes();
  plat::Engine engine(options);
  if (save->chosen()) return save->run(std::cout, std::cerr);
  app::installGame();
  if (plat::Result<void> data = app::checkStartupData(); !data) {
    std::fprintf(stderr, "tenring: cannot start: %s\n", data.error().message().c_str());
    return 1;
  }
  auto& scenes = engine.scenes();
  if (scenes.buildList().empty()) {
    if (const auto& listError = scenes.buildListError())
      std::fprintf(stderr, "tenring: %s\n", listError->message().c_str());
    else
      std::fprintf(stderr, "tenring: %s lists no scenes\n", (options.assetDir / "scenes" / "scenes.json").c_str());
    return 1;
  }
  if (scene.empty()) scene = scenes.buildList().front();
  if (!scenes.hasScene(scene)) {
    std::fprintf(stderr, "tenring: unknown scene '%s' (known:", scene.c_str());
    for (auto& s : scenes.buildList()) std::fprintf(stderr, " %s", s.c_str());
    std::fprintf(stderr, ")\n");
    return 2;
  }

  // The window, when there is to be one, is decided before the scene loads:
  // sound must be on before the scene's sources start playing.
  [[maybe_unused]] bool window = false;
  if (!headless) {
#ifdef TENRING_HAVE_SDL
    const plat::Result<void> display = plat::sdl::displayAvailable();
    window = display.ok();
    if (window) {
      if (plat::Result<void> sound = plat::sdl::installMixerAudio(); !sound)
        std::fprintf(stderr, "tenring: sound is off: %s\n", sound.error().message().c_str());
    } else {
      std::fprintf(stderr, "tenring: no display available (%s); running headless for a few seconds\n",
                   display.error().message().c_str());
    }
#else
    std::fprintf(stderr, "tenring: built without a window; running headless for a few seconds\n");
#endif
  }
  if (plat::Result<void> loaded = scenes.loadImmediately(scene); !loaded) {
    std::fprintf(stderr, "tenring: %s\n", loaded.error().message().c_str());
    return 1;
  }
  // A later scene that replaces the others and cannot be built (the start
  // screen's load of the menus, say) leaves nothing to play: the game stops
  // with the fault, as a broken first scene does. Added scenes (venues,
  // matches) only log theirs; the flow goes on without them.
  bool brokenScene = false;
  scenes.onLoadFailed([&](const std::string&, plat::LoadMode mode, const plat::Error&) {
    if (mode != plat::LoadMode::Single) return;
    brokenScene = true;
    engine.requestQuit();
  });

  // The scripted player. Without --frames the run ends with the script;
  // with it the run lasts that many frames, and a script still playing
  // when they run out has failed.
  std::optional<app::ScriptPlayer> player;
  HeadlessScreen headlessScreen;
  auto scriptReport = [&]() {
    if (!player) return 0;
    if (const auto& failure = player->failure()) {
      std::fprintf(stderr, "tenring: %s\n", failure->message().c_str());
      return 1;
    }
    if (player->finished()) return 0;
    // The game may end itself (its quit, a closed window): the steps after
    // are not played. Only frames running out first are a failed run.
    const bool ended = frames < 0 || engine.frameCount() < frames;
    std::fprintf(stderr, "tenring: %s:%d: %s before this step was done\n", scriptFile.c_str(), player->currentLine(),
                 ended ? "the game ended" : "the frames ran out");
    return ended ? 0 : 1;
  };
  auto playScript = [&](app::ScriptHost& host) {
    if (!player) player.emplace(std::move(*script), host);
    const bool more = player->beforeFrame(engine);
    // A quit step ends the run even with frames left.
    return more || (frames >= 0 && !player->failure() && !player->quitAsked());
  };

  // The bot: the run ends when it has played its matches (or at --frames).
  std::optional<app::BotPlayer> botPlayer;
  if (bot) {
    app::BotOptions o;
    o.skill = botSkill.value_or(0.8f);
    o.discipline = discipline == "airpistol" ? TqGameMode::AirPistol
                   : discipline == "shotgun" ? TqGameMode::ShotGun
                                             : TqGameMode::AirGun;
    o.matches = botMatches;
    o.seed = seed ? seed : 1;
    o.report = [](std::string_view line) {
      std::printf("the bot: %.*s\n", static_cast<int>(line.size()), line.data());
      std::fflush(stdout);
    };
    botPlayer.emplace(o);
  }
  auto playBot = [&] { return botPlayer->beforeFrame(engine) || frames >= 0; };

#ifdef TENRING_HAVE_SDL
  if (window) {
    plat::sdl::WindowOptions w;
    w.frames = frames;
    w.width = sizeW;
    w.height = sizeH;
    std::optional<WindowScreen> windowScreen;
    if (script)
      w.beforeStep = [&](plat::sdl::WindowControl& control) {
        if (!windowScreen) windowScreen.emplace(control);
        return playScript(*windowScreen);
      };
    if (botPlayer) w.beforeStep = [&](plat::sdl::WindowControl&) { return playBot(); };
    int rc = plat::sdl::runWindow(engine, w);
    if (rc == 0) rc = brokenScene ? 1 : scriptReport();
    engine.quit();
    return rc;
  }
#endif
  app::HeadlessRun run;
  run.frames = frames;
  if (!headless) run.paceSeconds = script ? std::numeric_limits<double>::infinity() : 3.0;
  if (script) run.beforeFrame = [&] { return playScript(headlessScreen); };
  if (botPlayer) {
    run.paceSeconds = headless ? -1 : std::numeric_limits<double>::infinity();
    run.beforeFrame = playBot;
  }
  int n = app::runHeadless(engine, run);
  std::printf("ran %d frames of scene '%s'\n", n, scene.c_str());
  if (botPlayer) std::printf("the bot played %d match(es)\n", botPlayer->matchesPlayed());
  int rc = brokenScene ? 1 : scriptReport();
  if (!screenshot.empty()) {
    std::vector<std::string> problems;
    if (plat::Result<void> saved = plat::headless::saveScreenshot(engine, screenshot, &problems)) {
      std::printf("wrote %s\n", screenshot.c_str());
    } else {
      std::fprintf(stderr, "tenring: cannot write the screenshot: %s\n", saved.error().message().c_str());
      rc = 1;
    }
    for (const std::string& p : problems) std::fprintf(stderr, "tenring: screenshot: %s\n", p.c_str());
  }
  engine.quit();
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  // A fault nothing below handles (the file system, a library) ends the
  // program with a message and exit code 1 rather than an abort.
  try {
    return runGame(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tenring: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "tenring: stopped by an unknown fault\n");
  }
  return 1;
}
