#pragma once

namespace plat {

// Registers Animator and Animation with their scene fields and by-name
// operations, and the wrap-mode and update-mode names (once per process), and
// lets the current engine's resources load clips and controllers (once per
// engine).
//
// Animator fields: "controller" (path), "speed", "updateMode" ("normal",
// "unscaledTime"). Operations: setTrigger(string), resetTrigger(string),
// setBool(string, bool), setInteger(string, int), setFloat(string, float),
// play(string), crossFade(string, float), rebind().
// Animation fields: "clip" (default clip path), "clips" (list of paths),
// "playAutomatically", "wrapMode" ("default", "once", "loop", "pingPong",
// "clampForever"), "updateMode". Operations: play(string), playDefault(),
// stop(), isPlaying(string) -> bool.
void registerAnimTypes();

}  // namespace plat
