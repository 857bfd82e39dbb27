#pragma once
// The scripted player: a text file of steps (docs/script.md describes the
// format) read before the first frame and played into the engine's input
// between frames, the way a finger would.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/result/result.hpp"
#include "platform/math/math.hpp"

namespace app {

// Where a tap or a drag lands: a screen point, or an object by its path.
struct ScriptTarget {
  std::string path;  // empty for a point
  // A point, from the top-left corner of the screen, in pixels or (when
  // the flag is set) in percent of the screen's width or height.
  float x = 0, y = 0;
  bool xPercent = false, yPercent = false;
};

struct ScriptStep {
  enum class Kind { Wait, Tap, Drag, Release, Back, Screenshot, Size, WaitFor, Quit };
  Kind kind = Kind::Wait;
  int line = 0;
  double seconds = 0;         // wait; drag; waitfor: the time-out
  ScriptTarget from, to;      // tap and waitfor: from; drag: from and to
  std::string file;           // screenshot
  int width = 0, height = 0;  // size
  bool hold = false;          // drag: the finger stays down at its end
};

struct Script {
  std::string name;  // the file, for messages
  std::vector<ScriptStep> steps;
};

// A drag without "over" takes this long.
inline constexpr double kDefaultDragSeconds = 0.25;
// A waitfor without a time-out gives up after this long.
inline constexpr double kDefaultWaitForSeconds = 10;

// Reads a script's text; `name` goes before the line number of a fault
// ("play.txt:3: unknown step 'tapp'").
plat::Result<Script> parseScript(std::string_view text, const std::string& name);
plat::Result<Script> readScript(const std::filesystem::path& file);

// "768x1360": a width and a height, each from 1 to 16384.
std::optional<std::pair<int, int>> parseSize(std::string_view text);

// The screen point (pixels, origin at the lower-left, as the input takes
// it) of an object given by its path: the name of a root object of a
// loaded scene, then the names of children down from it, joined by '/'.
// A screen element gives the centre of its rectangle, an object with a
// collider the centre of the collider as the main camera sees it. An error
// says why when there is no such object or it is not on the screen.
plat::Result<plat::Vec2> screenPointOf(plat::Engine& engine, std::string_view path);

// The same point, only when a tap there would reach the object now: the
// topmost raycast target under it is the object or one of its children (a
// screen element), or nothing of the UI lies over it and the main camera's
// ray strikes the object's collider or a child's first (another object).
// An object with a control that is not interactable takes no tap either.
// The error says why not: as screenPointOf, or what covers the point.
plat::Result<plat::Vec2> tappablePointOf(plat::Engine& engine, std::string_view path);

// What the player asks of the place it runs in.
class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  // The window (or the headless screen) becomes width x height.
  virtual void resize(int width, int height) = 0;
};

class ScriptPlayer {
 public:
  // The finger the player presses with; real fingers do not use it.
  static constexpr int kFinger = 0x5C1;

  ScriptPlayer(Script script, ScriptHost& host) : script_(std::move(script)), host_(host) {}

  // Called before each frame: runs the steps that are due and feeds their
  // input for the frame. Returns false once the script has ended (every
  // step played, or a quit step), or stopped on a fault.
  bool beforeFrame(plat::Engine& engine);
  bool finished() const { return next_ >= script_.steps.size() && !active_; }
  // A quit step was played: the run ends now, whatever else was asked.
  bool quitAsked() const { return quit_; }
  // The fault that stopped the script, with the file and the step's line.
  const std::optional<plat::Error>& failure() const { return failure_; }
  // The line of the step in play or next to play (0 when finished).
  int currentLine() const;

 private:
  // Starts step `s`; false when it cannot (failure_ is set then).
  bool start(plat::Engine& engine, const ScriptStep& s);
  // Advances the step in play; true when it needs this frame to run.
  bool advance(plat::Engine& engine);
  bool fail(const ScriptStep& s, std::string why);
  std::optional<plat::Vec2> resolve(plat::Engine& engine, const ScriptStep& s, const ScriptTarget& t);

  Script script_;
  ScriptHost& host_;
  size_t next_ = 0;
  const ScriptStep* active_ = nullptr;
  int phase_ = 0;
  double startedAt_ = 0;
  plat::Vec2 from_{0.f}, to_{0.f};
  bool held_ = false;  // a drag with hold left the finger down at to_
  std::optional<plat::Error> failure_;
  bool quit_ = false;
};

}  // namespace app
