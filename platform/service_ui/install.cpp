#include "platform/service_ui/install.hpp"

#include "platform/service_ui/ad_card_overlay.hpp"
#include "platform/service_ui/scene_games_screens.hpp"

namespace plat::service_ui {

void installServiceUi() {
  installSceneGamesScreens();
  AdCardOverlay::install();
}

}  // namespace plat::service_ui
