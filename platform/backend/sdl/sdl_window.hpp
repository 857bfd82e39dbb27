#pragma once
// The desktop window: drives the engine from the real clock and feeds it
// mouse, touch and keyboard input. The only code that includes SDL.
#include <string>

#include "platform/core/engine.hpp"

namespace plat::sdl {

// Whether a window can be opened here; `why` says what is missing when not.
bool displayAvailable(std::string* why);

struct WindowOptions {
  std::string title = "Tenring";
  int width = 1360, height = 768;
  int frames = -1;  // stop after this many frames; -1 until the window closes
};

// Runs until the window is closed, the game quits or the frame limit.
// Returns 0, or 1 when the window could not be made (with a message on stderr).
int runWindow(Engine& engine, const WindowOptions& options);

}  // namespace plat::sdl
