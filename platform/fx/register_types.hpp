#pragma once

namespace plat {

// Registers ParticleSystem with its scene fields and by-name operations, and
// the simulation-space names (once per process).
//
// Fields: "duration", "looping", "playOnAwake", "startLifetime",
// "startSpeed", "startSize" (a number or [min, max]), "startColor",
// "gravityModifier", "maxParticles", "emissionRate", "bursts", "shape",
// "simulationSpace" ("local", "world"), "useUnscaledTime",
// "sizeOverLifetime", "alphaOverLifetime" (curves), "renderer" (see
// fx_codecs.hpp). Operations: play(), stop(), stopAndClear(), clear(),
// emit(int), simulate(float) (children included, no restart),
// setEmissionRate(float), setStartSpeed(float), setStartSize(float),
// particleCount() -> int, isPlaying() -> bool.
void registerFxTypes();

}  // namespace plat
