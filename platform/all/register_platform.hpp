#pragma once

namespace plat {
// Registers every component type of the engine layer (each area once), so
// that scene files can use them. Call before loading the first scene.
void registerPlatformTypes();
}  // namespace plat
