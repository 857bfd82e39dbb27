#include "platform/backend/sdl/sdl_window.hpp"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "platform/core/app.hpp"
#include "platform/core/scene.hpp"

namespace plat::sdl {

bool displayAvailable(std::string* why) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!driver && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    if (why) *why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (why) *why = SDL_GetError();
    return false;
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

namespace {

// Until the scene renderers exist, the window shows every active object as a
// marker: a square at its world position (x right, y up, 60 pixels a unit,
// the origin in the middle), sized by its world scale, coloured by its name.
void drawMarkers(Engine& engine, SDL_Renderer* r, int w, int h) {
  SDL_SetRenderDrawColor(r, 24, 28, 36, 255);
  SDL_RenderClear(r);
  SDL_SetRenderDrawColor(r, 50, 56, 70, 255);
  SDL_RenderDrawLine(r, 0, h / 2, w, h / 2);
  SDL_RenderDrawLine(r, w / 2, 0, w / 2, h);
  const float unit = 60.f;
  engine.forEachObject(false, [&](GameObject& g) {
    Vec3 p = g.transform().position();
    Vec3 s = g.transform().lossyScale();
    size_t hash = std::hash<std::string>{}(g.name());
    SDL_SetRenderDrawColor(r, static_cast<Uint8>(120 + hash % 136), static_cast<Uint8>(120 + (hash >> 8) % 136),
                           static_cast<Uint8>(120 + (hash >> 16) % 136), 255);
    float size = 12.f * std::max(0.2f, std::abs(s.x));
    SDL_FRect rect{w * 0.5f + p.x * unit - size / 2, h * 0.5f - p.y * unit - size / 2, size, size};
    SDL_RenderFillRectF(r, &rect);
    return true;
  });
  SDL_RenderPresent(r);
}

}  // namespace

int runWindow(Engine& engine, const WindowOptions& options) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "tenring: cannot start SDL: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.width, options.height,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    std::fprintf(stderr, "tenring: cannot open a window: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    std::fprintf(stderr, "tenring: cannot draw in the window: %s\n", SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 1;
  }

  Uint64 last = SDL_GetPerformanceCounter();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  int frames = 0;
  bool running = true;
  while (running && !engine.quitRequested() && (options.frames < 0 || frames < options.frames)) {
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(renderer, &pw, &ph);
    Screen::setSize(pw, ph);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    const float sx = ww > 0 ? static_cast<float>(pw) / ww : 1.f, sy = wh > 0 ? static_cast<float>(ph) / wh : 1.f;
    // Pixels with the origin at the lower-left corner, as the engine counts them.
    auto mousePos = [&](int x, int y) { return Vec2(x * sx, ph - y * sy); };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      Input& in = engine.input();
      switch (e.type) {
        case SDL_QUIT: running = false; break;
        case SDL_MOUSEBUTTONDOWN:
          if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button <= 3)
            in.mouseDown(e.button.button - 1, mousePos(e.button.x, e.button.y));
          break;
        case SDL_MOUSEBUTTONUP:
          if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button <= 3)
            in.mouseUp(e.button.button - 1, mousePos(e.button.x, e.button.y));
          break;
        case SDL_MOUSEMOTION:
          if (e.motion.which != SDL_TOUCH_MOUSEID) in.mouseMove(mousePos(e.motion.x, e.motion.y));
          break;
        case SDL_FINGERDOWN:
          in.touchDown(static_cast<int>(e.tfinger.fingerId), Vec2(e.tfinger.x * pw, (1 - e.tfinger.y) * ph));
          break;
        case SDL_FINGERMOTION:
          in.touchMove(static_cast<int>(e.tfinger.fingerId), Vec2(e.tfinger.x * pw, (1 - e.tfinger.y) * ph));
          break;
        case SDL_FINGERUP:
          in.touchUp(static_cast<int>(e.tfinger.fingerId), Vec2(e.tfinger.x * pw, (1 - e.tfinger.y) * ph));
          break;
        case SDL_KEYDOWN:
          if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) in.backKey();
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) engine.setApplicationPaused(true);
          if (e.window.event == SDL_WINDOWEVENT_RESTORED) engine.setApplicationPaused(false);
          break;
        case SDL_APP_WILLENTERBACKGROUND: engine.setApplicationPaused(true); break;
        case SDL_APP_DIDENTERFOREGROUND: engine.setApplicationPaused(false); break;
        default: break;
      }
    }
    Uint64 now = SDL_GetPerformanceCounter();
    float dt = static_cast<float>((now - last) / freq);
    last = now;
    engine.step(dt);
    drawMarkers(engine, renderer, pw, ph);
    ++frames;
    // Where vertical sync does not hold the loop back (no compositor, a
    // virtual display), sleep off the rest of the frame.
    const int fps = App::targetFrameRate() > 0 ? App::targetFrameRate() : 60;
    const double spent = (SDL_GetPerformanceCounter() - now) / freq;
    if (spent < 1.0 / fps) SDL_Delay(static_cast<Uint32>((1.0 / fps - spent) * 1000.0));
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace plat::sdl
