#include "platform/core/input.hpp"

#include <algorithm>

namespace plat {

void Input::touchDown(int id, Vec2 p) {
  queued_.push_back({Event::TouchDown, id, p});
}
void Input::touchMove(int id, Vec2 p) {
  queued_.push_back({Event::TouchMove, id, p});
}
void Input::touchUp(int id, Vec2 p) {
  queued_.push_back({Event::TouchUp, id, p});
}
void Input::mouseDown(int b, Vec2 p) {
  queued_.push_back({Event::MouseDown, b, p});
}
void Input::mouseMove(Vec2 p) {
  queued_.push_back({Event::MouseMove, 0, p});
}
void Input::mouseUp(int b, Vec2 p) {
  queued_.push_back({Event::MouseUp, b, p});
}
void Input::backKey() {
  queued_.push_back({Event::Back, 0, {}});
}
void Input::textInput(std::string utf8) {
  if (!utf8.empty()) queued_.push_back({Event::Text, 0, {}, std::move(utf8)});
}
void Input::keyDown(Key key) {
  queued_.push_back({Event::KeyDown, static_cast<int>(key), {}});
}

// Applies the queued events. A release that comes in the same frame as its
// press waits for the next frame (with everything after it for that finger
// or button), so that every press is seen as began in one frame and ended in
// a later one.
void Input::beginFrame() {
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0.f);
  }
  std::vector<Event> events;
  events.swap(queued_);
  std::vector<int> heldBackFingers, heldBackButtons;
  bool typingHeldBack = false;
  auto held = [](const std::vector<int>& v, int id) { return std::find(v.begin(), v.end(), id) != v.end(); };
  for (const Event& e : events) {
    bool isTouch = e.kind == Event::TouchDown || e.kind == Event::TouchMove || e.kind == Event::TouchUp;
    bool isButton = e.kind == Event::MouseDown || e.kind == Event::MouseUp;
    bool isTyping = e.kind == Event::Text || e.kind == Event::KeyDown;
    if ((isTouch && held(heldBackFingers, e.id)) || (isButton && held(heldBackButtons, e.id)) ||
        (isTyping && typingHeldBack)) {
      queued_.push_back(e);
      continue;
    }
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.id; });
    switch (e.kind) {
      case Event::TouchDown:
        if (it == touches_.end()) touches_.push_back({e.id, e.position, Vec2(0.f), TouchPhase::Began});
        break;
      case Event::TouchMove:
        if (it != touches_.end()) {
          it->deltaPosition += e.position - it->position;
          it->position = e.position;
          if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
        }
        break;
      case Event::TouchUp:
        if (it == touches_.end()) break;
        if (it->phase == TouchPhase::Began) {
          heldBackFingers.push_back(e.id);
          queued_.push_back(e);
          break;
        }
        it->deltaPosition += e.position - it->position;
        it->position = e.position;
        it->phase = TouchPhase::Ended;
        break;
      case Event::MouseDown:
        if (e.id < 0 || e.id >= 3) break;
        down_[e.id] = held_[e.id] = true;
        mouse_ = e.position;
        break;
      case Event::MouseMove: mouse_ = e.position; break;
      case Event::MouseUp:
        if (e.id < 0 || e.id >= 3) break;
        if (down_[e.id]) {
          heldBackButtons.push_back(e.id);
          queued_.push_back(e);
          break;
        }
        up_[e.id] = true;
        held_[e.id] = false;
        mouse_ = e.position;
        break;
      case Event::Back: backDown_ = true; break;
      case Event::Text:
        if (std::find(std::begin(keys_), std::end(keys_), true) != std::end(keys_)) {
          typingHeldBack = true;
          queued_.push_back(e);
          break;
        }
        text_ += e.text;
        break;
      case Event::KeyDown:
        if (e.id < 0 || e.id >= kKeyCount) break;
        if (keys_[e.id]) {
          typingHeldBack = true;
          queued_.push_back(e);
          break;
        }
        keys_[e.id] = true;
        break;
    }
  }
}

void Input::endFrame() {
  std::erase_if(touches_,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (int i = 0; i < 3; ++i) down_[i] = up_[i] = false;
  backDown_ = false;
  text_.clear();
  std::fill(std::begin(keys_), std::end(keys_), false);
}

}  // namespace plat
