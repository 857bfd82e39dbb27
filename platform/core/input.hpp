#pragma once
// Touches, the mouse, the back key and typed text. The backend (or a test)
// feeds raw events between frames; the engine turns them into per-frame
// phases.
#include <string>
#include <vector>

#include "platform/math/math.hpp"

namespace plat {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// The keys a text field needs; every other key reaches the game only as
// typed text or as the back key.
enum class Key { Backspace, Enter };
inline constexpr int kKeyCount = 2;

struct Touch {
  int fingerId = 0;
  Vec2 position{0.f};  // pixels, origin at the lower-left corner
  Vec2 deltaPosition{0.f};
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // Frame view.
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& touch(int i) const { return touches_.at(static_cast<size_t>(i)); }
  bool mouseButtonDown(int button) const { return button >= 0 && button < 3 && down_[button]; }
  bool mouseButton(int button) const { return button >= 0 && button < 3 && held_[button]; }
  bool mouseButtonUp(int button) const { return button >= 0 && button < 3 && up_[button]; }
  Vec2 mousePosition() const { return mouse_; }
  bool backKeyDown() const { return backDown_; }
  // The text typed this frame (UTF-8), then the keys pressed after it: a
  // text typed after a key, or a key pressed twice, waits for the next frame
  // (with everything typed after it), so that applying the text and then the
  // keys keeps the order they came in.
  const std::string& textThisFrame() const { return text_; }
  bool keyPressed(Key key) const { return keys_[static_cast<int>(key)]; }
  // Whether a text field has the focus: the backend shows its text input
  // (an on-screen keyboard, an input method) while it does.
  bool textInputWanted() const { return textWanted_; }
  void setTextInputWanted(bool on) { textWanted_ = on; }
  // Whether the device has a touch screen; false on the desktop, where the
  // mouse is the finger.
  bool touchSupported() const { return touchSupported_; }
  void setTouchSupported(bool on) { touchSupported_ = on; }

  // Raw events, applied at the next frame.
  void touchDown(int fingerId, Vec2 position);
  void touchMove(int fingerId, Vec2 position);
  void touchUp(int fingerId, Vec2 position);
  void mouseDown(int button, Vec2 position);
  void mouseMove(Vec2 position);
  void mouseUp(int button, Vec2 position);
  void backKey();
  void textInput(std::string utf8);
  void keyDown(Key key);

  // Called by the engine at the start and end of each frame.
  void beginFrame();
  void endFrame();

 private:
  struct Event {
    enum Kind { TouchDown, TouchMove, TouchUp, MouseDown, MouseMove, MouseUp, Back, Text, KeyDown } kind;
    int id;
    Vec2 position;
    std::string text = {};
  };
  std::vector<Event> queued_;
  std::vector<Touch> touches_;
  bool down_[3] = {}, held_[3] = {}, up_[3] = {};
  Vec2 mouse_{0.f};
  bool backDown_ = false;
  bool touchSupported_ = false;
  std::string text_;
  bool keys_[kKeyCount] = {};
  bool textWanted_ = false;
};

}  // namespace plat
