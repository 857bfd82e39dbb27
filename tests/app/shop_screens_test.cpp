// The shop, the credit shop and the services panel as a new player reaches
// them through the game's own executable, headless: the bottom menu's shop
// button, the top bar's coin "+", the bottom menu's services button. The
// pictures are compared with tests/data/screenshots/shop-*.png (write them
// anew with TENRING_UPDATE_SCREENSHOTS=1 after a deliberate change).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/game_run.hpp"

namespace {

TEST(ShopScreens, TheShopTheCreditShopAndTheServicesPanelLookAsTheReferences) {
  // The local games service offers the account's user name at sign-in; the
  // services panel shows it, so the picture needs the same one everywhere.
  setenv("USER", "Player", 1);
  apptest::GameFolder folder;
  const std::filesystem::path shots = folder.file("shots");
  std::filesystem::create_directories(shots);
  auto shot = [&](const char* name) {
    return "screenshot \"" + (shots / (std::string(name) + ".png")).string() + "\"\n";
  };
  std::ofstream(folder.file("shop.txt")) << "waitfor Canvas/start/StartButton 5\n"
                                            "tap Canvas/start/StartButton\n"
                                            "wait 1\n"
                                            "tap 456 747  # the local games service asks for a name: OK\n"
                                            "waitfor Canvas/UIAnchor/titleMenu/Airgun 10\n"
                                            "wait 1\n"
                                            "tap Canvas/UIAnchor/bottomMenu/Shop\n"
                                            // The model turned side on.
                                            "wait 3.3\n"
                                         << shot("shop-equipment")
                                         << "back\n"
                                            "waitfor Canvas/UIAnchor/topBar/Coins/Plus 5\n"
                                            "tap Canvas/UIAnchor/topBar/Coins/Plus\n"
                                            "wait 1.5\n"
                                         << shot("shop-credit")
                                         << "back  # closes the credit shop\n"
                                            "wait 1\n"
                                            "waitfor Canvas/UIAnchor/bottomMenu/Services 5\n"
                                            "tap Canvas/UIAnchor/bottomMenu/Services\n"
                                            "wait 1.5\n"
                                         << shot("shop-services");
  const apptest::GameRun run = folder.runUnlimited({"--seed", "7", "--script", folder.file("shop.txt").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const char* name : {"shop-equipment", "shop-credit", "shop-services"}) {
    SCOPED_TRACE(name);
    apptest::expectLooksLikeReference(shots / (std::string(name) + ".png"), name);
  }
}

}  // namespace
