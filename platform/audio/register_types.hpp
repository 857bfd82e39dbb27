#pragma once

namespace plat {
// Registers AudioSource and AudioListener for scene data; runs once per process.
void registerAudioTypes();
}  // namespace plat
