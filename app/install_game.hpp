#pragma once

namespace app {

// Makes a new engine the game's, before its first frame: the engine's own
// screens in front of the outside services (installServiceUi), the shell's
// hooks (installShell), and the rivals' shots through the shell's sound
// pops, which the match layer cannot name. Everything installed belongs to
// the current engine and goes with it.
void installGame();

}  // namespace app
