#pragma once
// The desktop (and phone) window: opens it, drives the engine from the real
// clock, draws each frame's draw list, plays sound through SDL2_mixer and
// feeds mouse, touch and keys to the engine's input. This folder is the only
// code that includes SDL.
//
// - The window opens in portrait, 9 : 16 and as tall as the display's
//   usable area (without its panels and the window's frame) allows, or at
//   the size asked for (smaller, same shape, when that does not fit);
//   resizable, drawing in the display's own pixels on high-density screens:
//   the engine's screen size and input positions are those pixels.
// - Each frame: events, one Engine::step of the real time since the last
//   frame (the engine runs its fixed physics steps inside), the draw list
//   drawn, presented with vertical sync; where vertical sync does not hold
//   the loop back, it sleeps off the rest of the frame (the target frame
//   rate, or 60).
// - The mouse is the finger (button 0 is the touch); real touches come in as
//   touches, and the copies SDL makes of one as the other are ignored, so
//   nothing counts twice. Escape and the phone's back key are the back key.
// - Losing the focus (unless the app runs in the background), minimising and
//   the phone's background events pause the application: the engine gets
//   onApplicationPause(true), stops being stepped and sound holds, until the
//   window comes back.
#include <functional>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/result/result.hpp"

namespace plat::sdl {

// Whether a window can be opened here; the error says what is missing when
// not.
Result<void> displayAvailable();

// What code driving the window between frames (a scripted player) may ask of it.
class WindowControl {
 public:
  virtual ~WindowControl() = default;
  // Makes the window width x height screen points (the window system may
  // hold it to the display); the engine's screen follows at once.
  virtual void resize(int width, int height) = 0;
};

struct WindowOptions {
  std::string title = "Tenring";
  // The window's first size in screen points; 0 x 0 for portrait 9 : 16 as
  // tall as fits the display.
  int width = 0, height = 0;
  int frames = -1;  // stop after this many frames; -1 until the window closes
  // Called after each frame's events, before the engine's step; the run
  // stops when it returns false.
  std::function<bool(WindowControl&)> beforeStep;
};

// Plays the current engine's sounds through SDL2_mixer from now on, so that
// sources starting while a scene loads are heard; call it before loading
// the first scene. An error says why when there is no sound device (the
// engine keeps its null backend). runWindow sets it itself when this was not
// called.
Result<void> installMixerAudio();

// Runs until the window is closed, the game quits or the frame limit.
// Returns 0, or 1 when the window could not be made (with an error in the
// engine's log). Missing fonts or sound are logged as warnings and the game runs
// on without text or sound. The engine's audio backend is set back to the
// null one before returning.
int runWindow(Engine& engine, const WindowOptions& options);

}  // namespace plat::sdl
