#pragma once

namespace plat::service_ui {

// Puts the engine's own screens in front of the outside services of the
// current engine: SceneGamesScreens for the local games service (when that
// is the engine's games service) and the AdCardOverlay for the local
// advertising SDK. Call once after making the engine, before its first
// frame; a service set later with setService keeps its own screens.
void installServiceUi();

}  // namespace plat::service_ui
