/*
 * Forwards to whichever engine Engine::current() returns at the moment of the call and keeps no
 * state here; setTimeScale() is the one function that changes anything, and the change is made on
 * that engine.
 */
#pragma once
// The engine's clocks, for game code.
#include "platform/core/engine.hpp"

namespace plat::Time {
inline float time() {
  return Engine::current().time();
}
inline float deltaTime() {
  return Engine::current().deltaTime();
}
inline float unscaledDeltaTime() {
  return Engine::current().unscaledDeltaTime();
}
inline float smoothDeltaTime() {
  return Engine::current().smoothDeltaTime();
}
inline float realtimeSinceStartup() {
  return Engine::current().realtimeSinceStartup();
}
inline float timeScale() {
  return Engine::current().timeScale();
}
inline void setTimeScale(float s) {
  Engine::current().setTimeScale(s);
}
inline float fixedDeltaTime() {
  return Engine::current().fixedDeltaTime();
}
inline int frameCount() {
  return Engine::current().frameCount();
}
}  // namespace plat::Time
