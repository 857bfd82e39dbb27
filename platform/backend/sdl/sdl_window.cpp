#include "platform/backend/sdl/sdl_window.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/audio/audio_backend.hpp"
#include "platform/backend/sdl/font_set.hpp"
#include "platform/backend/sdl/mixer_audio.hpp"
#include "platform/backend/sdl/sdl_painter.hpp"
#include "platform/core/app.hpp"
#include "platform/core/log.hpp"
#include "platform/raster/frame_drawer.hpp"
#include "platform/render/render_system.hpp"

namespace plat::sdl {

Result<void> displayAvailable() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!driver && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    return Error::because("neither DISPLAY nor WAYLAND_DISPLAY is set");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Error("cannot start the video", "", SDL_GetError());
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return {};
}

namespace {

// The portrait phone's shape, width over height.
constexpr double kPortrait = 9.0 / 16.0;
// The window's frame until the window system says what it is.
constexpr int kGuessedFrameHeight = 40;

// The window size inside the display's usable area less the window's
// frame: the requested one, scaled down with its shape kept where it does
// not fit; with none requested, 9 : 16 as tall as fits.
void fitToDisplay(int& w, int& h, int frameW, int frameH) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
    if (w <= 0 || h <= 0) w = 768, h = 1360;
    return;
  }
  const int roomW = std::max(1, usable.w - frameW), roomH = std::max(1, usable.h - frameH);
  if (w <= 0 || h <= 0) {
    h = roomH;
    w = static_cast<int>(h * kPortrait + 0.5);
  }
  const double k = std::min({1.0, static_cast<double>(roomW) / w, static_cast<double>(roomH) / h});
  w = std::max(1, static_cast<int>(w * k));
  h = std::max(1, static_cast<int>(h * k));
}

class Window final : public WindowControl {
 public:
  Window(Engine& engine, const WindowOptions& options) : engine_(engine), options_(options) {}
  ~Window() { close(); }

  bool open();
  void run();
  void resize(int width, int height) override;

 private:
  void close();
  void handle(const SDL_Event& e, bool& running);
  void setPaused(bool paused);
  void updateScreen();
  void draw();
  Vec2 mousePixel(int x, int y) const { return {x * scaleX_, static_cast<float>(pixelH_) - y * scaleY_}; }
  Vec2 fingerPixel(float x, float y) const { return {x * pixelW_, (1 - y) * pixelH_}; }

  Engine& engine_;
  WindowOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<FontSet> fonts_;
  std::unique_ptr<SdlPainter> painter_;
  raster::FrameDrawer drawer_;
  MixerAudioBackend* audio_ = nullptr;  // owned by the engine's audio system while set
  bool sdlStarted_ = false, imageStarted_ = false;
  bool paused_ = false;
  int pixelW_ = 0, pixelH_ = 0;
  float scaleX_ = 1, scaleY_ = 1;
};

bool Window::open() {
  // Touches and mouse events each stay what they are: SDL would otherwise
  // make a mouse click of every touch and a touch of every click.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    logError(std::string("cannot start SDL: ") + SDL_GetError());
    return false;
  }
  sdlStarted_ = true;
  int w = options_.width, h = options_.height;
  fitToDisplay(w, h, 0, kGuessedFrameHeight);
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    logError(std::string("cannot open a window: ") + SDL_GetError());
    return false;
  }
  // Now that the window system tells its frame, the size is fitted again.
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 && top + bottom != kGuessedFrameHeight) {
    int fw = options_.width, fh = options_.height;
    fitToDisplay(fw, fh, left + right, top + bottom);
    if (fw != w || fh != h) {
      SDL_SetWindowSize(window_, fw, fh);
      SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
  }
  SDL_SetWindowMinimumSize(window_, 180, 320);
  const Uint32 vsync = App::vSyncCount() > 0 ? SDL_RENDERER_PRESENTVSYNC : 0;
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer_) {
    logError(std::string("cannot draw in the window: ") + SDL_GetError());
    return false;
  }
  imageStarted_ = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
  if (!imageStarted_) logWarning(std::string("pictures are not shown: ") + IMG_GetError());

  Result<std::unique_ptr<FontSet>> fonts = FontSet::open();
  if (fonts)
    fonts_ = std::move(fonts).value();
  else
    logWarning("texts are not shown: " + fonts.error().message());
  painter_ = std::make_unique<SdlPainter>(renderer_, fonts_.get());

  audio_ = dynamic_cast<MixerAudioBackend*>(&audioBackend());
  if (!audio_) {
    if (Result<void> installed = installMixerAudio())
      audio_ = dynamic_cast<MixerAudioBackend*>(&audioBackend());
    else
      logWarning("sound is off: " + installed.error().message());
  }
  engine_.input().setTouchSupported(SDL_GetNumTouchDevices() > 0);
  updateScreen();
  return true;
}

void Window::close() {
  // The mixer goes before SDL does, also when it was set up before the window.
  if (audio_ || dynamic_cast<MixerAudioBackend*>(&audioBackend())) {
    audio_ = nullptr;
    setAudioBackend(nullptr);
  }
  painter_.reset();
  fonts_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (imageStarted_) IMG_Quit();
  imageStarted_ = false;
  if (sdlStarted_) SDL_Quit();
  sdlStarted_ = false;
}

void Window::updateScreen() {
  int pw = 0, ph = 0, ww = 0, wh = 0;
  SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  SDL_GetWindowSize(window_, &ww, &wh);
  pixelW_ = pw;
  pixelH_ = ph;
  scaleX_ = ww > 0 ? static_cast<float>(pw) / ww : 1.f;
  scaleY_ = wh > 0 ? static_cast<float>(ph) / wh : 1.f;
  if (pw != Screen::width() || ph != Screen::height()) Screen::setSize(pw, ph);
  float ddpi = 0;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (SDL_GetDisplayDPI(display < 0 ? 0 : display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
    Screen::setDpi(ddpi * scaleX_);
}

void Window::resize(int width, int height) {
  SDL_SetWindowSize(window_, width, height);
  updateScreen();
}

void Window::setPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  engine_.setApplicationPaused(paused);
  if (audio_) audio_->pauseAll(paused);
}

void Window::handle(const SDL_Event& e, bool& running) {
  Input& in = engine_.input();
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING: running = false; break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button < 1 || e.button.button > 3) break;
      if (e.type == SDL_MOUSEBUTTONDOWN)
        in.mouseDown(e.button.button - 1, mousePixel(e.button.x, e.button.y));
      else
        in.mouseUp(e.button.button - 1, mousePixel(e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) in.mouseMove(mousePixel(e.motion.x, e.motion.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      const int id = static_cast<int>(e.tfinger.fingerId);
      const Vec2 at = fingerPixel(e.tfinger.x, e.tfinger.y);
      in.setTouchSupported(true);
      if (e.type == SDL_FINGERDOWN)
        in.touchDown(id, at);
      else if (e.type == SDL_FINGERMOTION)
        in.touchMove(id, at);
      else
        in.touchUp(id, at);
      break;
    }
    case SDL_KEYDOWN:
      if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) in.backKey();
      // Held down, Backspace goes on deleting.
      if (e.key.keysym.sym == SDLK_BACKSPACE) in.keyDown(Key::Backspace);
      if (!e.key.repeat && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER))
        in.keyDown(Key::Enter);
      break;
    case SDL_TEXTINPUT: in.textInput(e.text.text); break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (!App::runInBackground()) setPaused(true);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: setPaused(true); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: setPaused(false); break;
        case SDL_WINDOWEVENT_EXPOSED:
          if (paused_) draw();
          break;
        default: break;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND: setPaused(true); break;
    case SDL_APP_DIDENTERFOREGROUND: setPaused(false); break;
    default: break;
  }
}

void Window::draw() {
  drawer_.draw(RenderSystem::current().drawList(), *painter_);
  SDL_RenderPresent(renderer_);
}

void Window::run() {
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  int frames = 0;
  bool running = true;
  while (running && !engine_.quitRequested() && (options_.frames < 0 || frames < options_.frames)) {
    SDL_Event e;
    if (paused_) {
      // Nothing runs in the background: wait for the window to come back.
      if (SDL_WaitEventTimeout(&e, 250)) handle(e, running);
      while (SDL_PollEvent(&e)) handle(e, running);
      last = SDL_GetPerformanceCounter();
      continue;
    }
    while (SDL_PollEvent(&e)) handle(e, running);
    if (paused_ || !running) continue;
    updateScreen();
    if (options_.beforeStep && !options_.beforeStep(*this)) break;
    const Uint64 now = SDL_GetPerformanceCounter();
    engine_.step(static_cast<float>((now - last) / freq));
    last = now;
    // Text input (and a phone's keyboard) only while a text field has the focus.
    if (engine_.input().textInputWanted() != (SDL_IsTextInputActive() == SDL_TRUE)) {
      if (engine_.input().textInputWanted())
        SDL_StartTextInput();
      else
        SDL_StopTextInput();
    }
    draw();
    ++frames;
    // Where vertical sync does not hold the loop back (no compositor, a
    // virtual display), sleep off the rest of the frame.
    const int fps = App::targetFrameRate() > 0 ? App::targetFrameRate() : 60;
    const double spent = (SDL_GetPerformanceCounter() - now) / freq;
    if (spent < 1.0 / fps) SDL_Delay(static_cast<Uint32>((1.0 / fps - spent) * 1000.0));
  }
}

}  // namespace

Result<void> installMixerAudio() {
  auto audio = MixerAudioBackend::open();
  if (!audio) return std::move(audio).error();
  setAudioBackend(std::move(audio).value());
  return {};
}

int runWindow(Engine& engine, const WindowOptions& options) {
  Window w(engine, options);
  if (!w.open()) return 1;
  w.run();
  return 0;
}

}  // namespace plat::sdl
