#include "app/script/script.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/backend/headless/screenshot.hpp"
#include "platform/core/app.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/transform.hpp"
#include "platform/space/camera.hpp"
#include "platform/space/colliders.hpp"
#include "platform/space/physics.hpp"
#include "platform/storage/file_system.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/ui_system.hpp"

namespace app {

namespace {

struct Token {
  std::string text;
  bool quoted = false;
};

// Words separated by blanks; "double quotes" keep blanks and '#' in a word;
// '#' outside quotes starts a comment.
plat::Result<std::vector<Token>> tokenize(std::string_view line) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '#') break;
    Token t;
    if (c == '"') {
      const size_t end = line.find('"', i + 1);
      if (end == std::string_view::npos) return plat::Error::because("a quote that is not closed");
      t.text = std::string(line.substr(i + 1, end - i - 1));
      t.quoted = true;
      i = end + 1;
    } else {
      const size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#' &&
             line[i] != '"')
        ++i;
      t.text = std::string(line.substr(start, i - start));
    }
    out.push_back(std::move(t));
  }
  return out;
}

std::optional<double> number(std::string_view s) {
  double v = 0;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, v);
  if (ec != std::errc() || p != end || !std::isfinite(v)) return std::nullopt;
  return v;
}

// A coordinate: pixels, or "NN%" of the screen.
std::optional<std::pair<float, bool>> coordinate(const Token& t) {
  if (t.quoted || t.text.empty()) return std::nullopt;
  const bool percent = t.text.back() == '%';
  const auto v = number(std::string_view(t.text).substr(0, t.text.size() - (percent ? 1 : 0)));
  if (!v) return std::nullopt;
  return std::pair{static_cast<float>(*v), percent};
}

// A target at tokens[i]: two coordinates or one path. Moves i past it.
plat::Result<ScriptTarget> target(const std::vector<Token>& tokens, size_t& i, const char* what) {
  if (i >= tokens.size())
    return plat::Error::because(std::string("expected ") + what + ": a point 'X Y' or an object's path");
  ScriptTarget t;
  if (auto x = coordinate(tokens[i])) {
    if (i + 1 >= tokens.size() || !coordinate(tokens[i + 1]))
      return plat::Error::because(std::string("expected the y coordinate of ") + what + " after '" + tokens[i].text +
                                  "'");
    auto y = *coordinate(tokens[i + 1]);
    t.x = x->first;
    t.xPercent = x->second;
    t.y = y.first;
    t.yPercent = y.second;
    i += 2;
    return t;
  }
  if (tokens[i].text.empty()) return plat::Error::because(std::string("an empty path for ") + what);
  t.path = tokens[i].text;
  ++i;
  return t;
}

plat::Result<double> seconds(const std::vector<Token>& tokens, size_t i, const char* step) {
  if (i >= tokens.size()) return plat::Error::because(std::string(step) + " needs a number of seconds");
  const auto v = tokens[i].quoted ? std::nullopt : number(tokens[i].text);
  if (!v || *v < 0)
    return plat::Error::because("expected a number of seconds (0 or more), not '" + tokens[i].text + "'");
  return *v;
}

plat::Result<ScriptStep> parseStep(const std::vector<Token>& tk) {
  const std::string& word = tk[0].text;
  ScriptStep s;
  auto noMore = [&](size_t i) -> plat::Result<void> {
    if (i < tk.size()) return plat::Error::because("unexpected '" + tk[i].text + "' after the " + word + " step");
    return {};
  };
  if (word == "wait") {
    s.kind = ScriptStep::Kind::Wait;
    auto v = seconds(tk, 1, "wait");
    if (!v) return std::move(v).error();
    s.seconds = *v;
    if (auto end = noMore(2); !end) return std::move(end).error();
  } else if (word == "tap") {
    s.kind = ScriptStep::Kind::Tap;
    size_t i = 1;
    auto at = target(tk, i, "the point to tap");
    if (!at) return std::move(at).error();
    s.from = *at;
    if (auto end = noMore(i); !end) return std::move(end).error();
  } else if (word == "drag") {
    s.kind = ScriptStep::Kind::Drag;
    size_t i = 1;
    auto from = target(tk, i, "the start of the drag");
    if (!from) return std::move(from).error();
    if (i >= tk.size() || tk[i].text != "to" || tk[i].quoted)
      return plat::Error::because("expected 'to' after the start of the drag");
    ++i;
    auto to = target(tk, i, "the end of the drag");
    if (!to) return std::move(to).error();
    s.from = *from;
    s.to = *to;
    s.seconds = kDefaultDragSeconds;
    if (i < tk.size() && tk[i].text == "over" && !tk[i].quoted) {
      auto v = seconds(tk, i + 1, "over");
      if (!v) return std::move(v).error();
      s.seconds = *v;
      i += 2;
    }
    if (i < tk.size() && tk[i].text == "hold" && !tk[i].quoted) {
      s.hold = true;
      ++i;
    }
    if (auto end = noMore(i); !end) return std::move(end).error();
  } else if (word == "release") {
    s.kind = ScriptStep::Kind::Release;
    if (auto end = noMore(1); !end) return std::move(end).error();
  } else if (word == "back") {
    s.kind = ScriptStep::Kind::Back;
    if (auto end = noMore(1); !end) return std::move(end).error();
  } else if (word == "screenshot") {
    s.kind = ScriptStep::Kind::Screenshot;
    if (tk.size() < 2 || tk[1].text.empty()) return plat::Error::because("screenshot needs a file name");
    s.file = tk[1].text;
    if (auto end = noMore(2); !end) return std::move(end).error();
  } else if (word == "size") {
    s.kind = ScriptStep::Kind::Size;
    const auto size = tk.size() >= 2 ? parseSize(tk[1].text) : std::nullopt;
    if (!size) return plat::Error::because("size needs WIDTHxHEIGHT, each from 1 to 16384 (for example 768x1360)");
    s.width = size->first;
    s.height = size->second;
    if (auto end = noMore(2); !end) return std::move(end).error();
  } else if (word == "waitfor") {
    s.kind = ScriptStep::Kind::WaitFor;
    if (tk.size() < 2 || tk[1].text.empty()) return plat::Error::because("waitfor needs an object's path");
    if (!tk[1].quoted && coordinate(tk[1]))
      return plat::Error::because("waitfor needs an object's path, not a point ('" + tk[1].text + "')");
    s.from.path = tk[1].text;
    s.seconds = kDefaultWaitForSeconds;
    if (tk.size() > 2) {
      auto v = seconds(tk, 2, "waitfor");
      if (!v) return std::move(v).error();
      s.seconds = *v;
    }
    if (auto end = noMore(3); !end) return std::move(end).error();
  } else if (word == "quit") {
    s.kind = ScriptStep::Kind::Quit;
    if (auto end = noMore(1); !end) return std::move(end).error();
  } else {
    return plat::Error::because("unknown step '" + word +
                                "' (the steps: wait, waitfor, tap, drag, release, back, screenshot, size, quit)");
  }
  return s;
}

std::string describe(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f", v);
  return buf;
}

// The centre of a collider's shape in the world.
plat::Vec3 colliderCentre(const plat::Collider& c) {
  if (auto* s = dynamic_cast<const plat::SphereCollider*>(&c)) return s->worldCenter();
  if (auto* b = dynamic_cast<const plat::BoxCollider*>(&c)) return c.transform().transformPoint(b->center);
  if (auto* k = dynamic_cast<const plat::CapsuleCollider*>(&c)) return c.transform().transformPoint(k->center);
  return c.transform().position();
}

bool underActiveCanvas(const plat::Transform& t) {
  for (const plat::Transform* p = &t; p; p = p->parent())
    if (auto* c = p->gameObject().getComponent<plat::Canvas>(); c && c->isActiveAndEnabled() && c->rectTransform())
      return true;
  return false;
}

}  // namespace

std::optional<std::pair<int, int>> parseSize(std::string_view text) {
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  auto whole = [](std::string_view s) -> std::optional<int> {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size() || v < 1 || v > 16384) return std::nullopt;
    return v;
  };
  const auto w = whole(text.substr(0, x)), h = whole(text.substr(x + 1));
  if (!w || !h) return std::nullopt;
  return std::pair{*w, *h};
}

plat::Result<Script> parseScript(std::string_view text, const std::string& name) {
  Script script;
  script.name = name;
  int lineNo = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    ++lineNo;
    pos = end + 1;
    const std::string where = name + ":" + std::to_string(lineNo);
    auto tokens = tokenize(line);
    if (!tokens) return std::move(tokens).error().in(where);
    if (tokens->empty()) continue;
    auto step = parseStep(*tokens);
    if (!step) return std::move(step).error().in(where);
    step->line = lineNo;
    script.steps.push_back(std::move(*step));
  }
  return script;
}

plat::Result<Script> readScript(const std::filesystem::path& file) {
  auto text = plat::storage::readTextFile(file);
  if (!text) return plat::Error("cannot read the script", file.string(), text.error().why);
  return parseScript(*text, file.string());
}

namespace {

// An object found by its path and the screen point a tap on it goes to.
struct Located {
  plat::GameObject* object = nullptr;
  plat::Vec2 point{0.f};
  bool onCanvas = false;  // a screen element, else an object with a collider
};

// "Root/Child/Grandchild" of an object.
std::string pathOf(const plat::GameObject& g) {
  std::string path = g.name();
  for (const plat::Transform* t = g.transform().parent(); t; t = t->parent())
    path = t->gameObject().name() + "/" + path;
  return path;
}

bool isWithin(const plat::GameObject& g, const plat::GameObject& ancestor) {
  for (const plat::Transform* t = &g.transform(); t; t = t->parent())
    if (&t->gameObject() == &ancestor) return true;
  return false;
}

plat::Result<Located> locate(plat::Engine& engine, std::string_view path) {
  const std::string whole(path);
  std::vector<std::string> names;
  for (size_t pos = 0;;) {
    const size_t slash = path.find('/', pos);
    names.emplace_back(path.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos));
    if (slash == std::string_view::npos) break;
    pos = slash + 1;
  }
  // The first object the whole path reaches, an active one before an
  // inactive one; else how far the longest partial match got.
  plat::GameObject *found = nullptr, *inactive = nullptr;
  size_t deepest = 0;
  engine.scenes().forEachLoaded([&](plat::Scene& scene) {
    for (plat::GameObject* root : scene.roots()) {
      if (root->name() != names[0] || root->destroyRequested()) continue;
      plat::Transform* t = &root->transform();
      size_t depth = 1;
      for (; depth < names.size() && t; ++depth) {
        plat::Transform* next = nullptr;
        for (plat::Transform* c : t->children())
          if (c->gameObject().name() == names[depth] && !c->gameObject().destroyRequested()) {
            next = c;
            if (c->gameObject().activeInHierarchy()) break;
          }
        if (!next) break;
        t = next;
      }
      deepest = std::max(deepest, depth);
      if (depth < names.size() || !t) continue;
      if (t->gameObject().activeInHierarchy()) {
        found = &t->gameObject();
        return false;
      }
      if (!inactive) inactive = &t->gameObject();
    }
    return true;
  });
  if (!found && !inactive) {
    if (deepest == 0)
      return plat::Error::because("no object '" + whole + "': no loaded scene has a root object '" + names[0] + "'");
    std::string prefix = names[0];
    for (size_t i = 1; i < deepest; ++i) prefix += "/" + names[i];
    return plat::Error::because("no object '" + whole + "': '" + prefix + "' has no child '" + names[deepest] + "'");
  }
  if (!found) return plat::Error::because("'" + whole + "' is not on screen: it is inactive");

  const plat::Vec2 screen(static_cast<float>(plat::Screen::width()), static_cast<float>(plat::Screen::height()));
  auto onScreen = [&](plat::Vec2 p) { return p.x >= 0 && p.y >= 0 && p.x < screen.x && p.y < screen.y; };
  auto outside = [&](plat::Vec2 p, const char* what) {
    return plat::Error::because("'" + whole + "' is not on screen: " + what + " (" + describe(p.x) + ", " +
                                describe(screen.y - p.y) + ") lies outside the " + describe(screen.x) + " x " +
                                describe(screen.y) + " screen");
  };
  if (plat::RectTransform* rect = found->rectTransform(); rect && underActiveCanvas(*rect)) {
    plat::Vec2 p{0.f};
    plat::UiSystem::current().localToScreen(*rect, rect->rect().center(), p);
    if (!onScreen(p)) return outside(p, "the centre of its rectangle");
    return Located{found, p, true};
  }
  plat::Collider* collider = nullptr;
  for (plat::Collider* c : found->getComponents<plat::Collider>())
    if (c->isActiveAndEnabled()) {
      collider = c;
      break;
    }
  if (!collider)
    return plat::Error::because("'" + whole + "' has neither a rectangle under a canvas nor an enabled collider");
  plat::Camera* camera = plat::Camera::main();
  if (!camera) return plat::Error::because("'" + whole + "' is not on screen: there is no main camera");
  const plat::Vec3 p = camera->worldToScreenPoint(colliderCentre(*collider));
  if (p.z <= 0) return plat::Error::because("'" + whole + "' is not on screen: it is behind the main camera");
  const plat::Vec2 at(p.x, p.y);
  if (!onScreen(at) || !camera->pixelRect().contains(at)) return outside(at, "the centre of its collider");
  return Located{found, at, false};
}

}  // namespace

plat::Result<plat::Vec2> screenPointOf(plat::Engine& engine, std::string_view path) {
  auto at = locate(engine, path);
  if (!at) return std::move(at).error();
  return at->point;
}

plat::Result<plat::Vec2> tappablePointOf(plat::Engine& engine, std::string_view path) {
  auto at = locate(engine, path);
  if (!at) return std::move(at).error();
  const std::string whole(path);
  const plat::Vec2 screen(static_cast<float>(plat::Screen::width()), static_cast<float>(plat::Screen::height()));
  const std::string point = "(" + describe(at->point.x) + ", " + describe(screen.y - at->point.y) + ")";
  // The topmost screen element under the point takes the tap, and keeps it
  // from any collider below.
  plat::Graphic* top = plat::UiSystem::current().raycast(at->point);
  if (at->onCanvas) {
    if (!top)
      return plat::Error::because("'" + whole + "' takes no tap: nothing under its centre " + point +
                                  " is a raycast target");
    if (!isWithin(top->gameObject(), *at->object)) {
      if (isWithin(*at->object, top->gameObject()))
        return plat::Error::because("'" + whole + "' takes no tap itself: a tap at its centre " + point + " reaches '" +
                                    pathOf(top->gameObject()) + "', which holds it");
      return plat::Error::because("'" + whole + "' is covered: a tap at its centre " + point + " reaches '" +
                                  pathOf(top->gameObject()) + "'");
    }
  } else {
    if (top)
      return plat::Error::because("'" + whole + "' is covered: a tap at its centre " + point +
                                  " reaches the screen element '" + pathOf(top->gameObject()) + "'");
    plat::Camera* camera = plat::Camera::main();
    const auto hit =
        plat::Physics::raycast(camera->screenPointToRay(at->point), camera->farClipPlane, camera->cullingMask, true);
    if (!hit)
      return plat::Error::because("'" + whole + "' takes no tap: the main camera's ray through its centre " + point +
                                  " strikes no collider");
    if (!isWithin(hit->collider->gameObject(), *at->object))
      return plat::Error::because("'" + whole + "' is covered: a tap at its centre " + point + " strikes '" +
                                  pathOf(hit->collider->gameObject()) + "' first");
  }
  for (plat::Selectable* control : at->object->getComponents<plat::Selectable>())
    if (control->isActiveAndEnabled() && !control->isInteractable())
      return plat::Error::because("'" + whole + "' takes no tap: it is not interactable");
  return at->point;
}

int ScriptPlayer::currentLine() const {
  if (active_) return active_->line;
  return next_ < script_.steps.size() ? script_.steps[next_].line : 0;
}

bool ScriptPlayer::fail(const ScriptStep& s, std::string why) {
  failure_ = plat::Error::at(script_.name + ":" + std::to_string(s.line), std::move(why));
  active_ = nullptr;
  return false;
}

std::optional<plat::Vec2> ScriptPlayer::resolve(plat::Engine& engine, const ScriptStep& s, const ScriptTarget& t) {
  if (!t.path.empty()) {
    auto p = screenPointOf(engine, t.path);
    if (!p) {
      fail(s, p.error().message());
      return std::nullopt;
    }
    return *p;
  }
  const float w = static_cast<float>(plat::Screen::width()), h = static_cast<float>(plat::Screen::height());
  const float x = t.xPercent ? t.x / 100.f * w : t.x, y = t.yPercent ? t.y / 100.f * h : t.y;
  if (x < 0 || y < 0 || x > w || y > h) {
    fail(s, "the point (" + describe(x) + ", " + describe(y) + ") lies outside the " + describe(w) + " x " +
                describe(h) + " screen");
    return std::nullopt;
  }
  // Script points count from the top-left, as in a screenshot; the input's
  // from the lower-left.
  return plat::Vec2(x, h - y);
}

bool ScriptPlayer::start(plat::Engine& engine, const ScriptStep& s) {
  plat::Input& in = engine.input();
  active_ = &s;
  phase_ = 0;
  startedAt_ = engine.realtimeAsDouble();
  switch (s.kind) {
    case ScriptStep::Kind::Wait: break;
    case ScriptStep::Kind::Tap: {
      if (held_) return fail(s, "the finger is still down from a drag with hold: release it first");
      auto at = resolve(engine, s, s.from);
      if (!at) return false;
      from_ = to_ = *at;
      in.touchDown(kFinger, from_);
      break;
    }
    case ScriptStep::Kind::Drag: {
      if (held_) return fail(s, "the finger is still down from a drag with hold: release it first");
      auto from = resolve(engine, s, s.from);
      if (!from) return false;
      auto to = resolve(engine, s, s.to);
      if (!to) return false;
      from_ = *from;
      to_ = *to;
      in.touchDown(kFinger, from_);
      break;
    }
    case ScriptStep::Kind::Release:
      if (!held_) return fail(s, "release needs a finger held down by a drag with hold");
      in.touchUp(kFinger, to_);
      held_ = false;
      break;
    case ScriptStep::Kind::Back: in.backKey(); break;
    case ScriptStep::Kind::Screenshot: {
      std::vector<std::string> problems;
      plat::Result<void> saved = plat::headless::saveScreenshot(engine, s.file, &problems);
      for (const std::string& p : problems)
        std::fprintf(stderr, "tenring: %s:%d: screenshot: %s\n", script_.name.c_str(), s.line, p.c_str());
      if (!saved) return fail(s, "cannot write the screenshot: " + saved.error().message());
      break;
    }
    case ScriptStep::Kind::Size: host_.resize(s.width, s.height); break;
    case ScriptStep::Kind::WaitFor: break;
    case ScriptStep::Kind::Quit:
      quit_ = true;
      next_ = script_.steps.size();
      active_ = nullptr;
      return false;
  }
  return true;
}

bool ScriptPlayer::advance(plat::Engine& engine) {
  const ScriptStep& s = *active_;
  plat::Input& in = engine.input();
  const double elapsed = engine.realtimeAsDouble() - startedAt_;
  switch (s.kind) {
    case ScriptStep::Kind::Wait:
      if (elapsed + 1e-9 < s.seconds) return true;
      active_ = nullptr;
      return false;
    case ScriptStep::Kind::Tap:
      // The press has had its frame: the release gets the next.
      if (phase_++ == 0) return true;
      in.touchUp(kFinger, to_);
      active_ = nullptr;
      return true;
    case ScriptStep::Kind::Drag: {
      if (phase_++ == 0) return true;  // the press's own frame
      const double t = s.seconds > 0 ? elapsed / s.seconds : 1.0;
      if (t < 1) {
        in.touchMove(kFinger, from_ + (to_ - from_) * static_cast<float>(t));
        return true;
      }
      in.touchMove(kFinger, to_);
      if (s.hold)
        held_ = true;
      else
        in.touchUp(kFinger, to_);
      active_ = nullptr;
      return true;
    }
    case ScriptStep::Kind::Release:
      // Done with the frame that sees the finger lift.
      active_ = nullptr;
      return true;
    case ScriptStep::Kind::Back:
      // Done with the frame that sees it.
      active_ = nullptr;
      return true;
    case ScriptStep::Kind::WaitFor: {
      // Checked before each frame on the screen the last one left, the
      // first time before any frame of its own. Before the game's first
      // frame nothing has started: a tap then proves nothing.
      if (engine.frameCount() == 0) return true;
      auto ready = tappablePointOf(engine, s.from.path);
      if (ready) {
        active_ = nullptr;
        return false;
      }
      if (elapsed + 1e-9 >= s.seconds) {
        char after[32];
        std::snprintf(after, sizeof after, "%g", s.seconds);
        fail(s, "waitfor gave up after " + std::string(after) + " s: " + ready.error().message());
        return false;
      }
      return true;
    }
    case ScriptStep::Kind::Screenshot:
    case ScriptStep::Kind::Size:
    case ScriptStep::Kind::Quit: active_ = nullptr; return false;
  }
  return false;
}

bool ScriptPlayer::beforeFrame(plat::Engine& engine) {
  if (failure_) return false;
  for (;;) {
    if (active_) {
      if (advance(engine)) return true;
      if (failure_) return false;
      continue;
    }
    if (next_ >= script_.steps.size()) return false;
    const ScriptStep& s = script_.steps[next_++];
    if (!start(engine, s)) return false;
  }
}

}  // namespace app
