#pragma once
// A one-line text field. A tap on it (on its object or any child) gives it
// the focus; a tap anywhere else takes the focus away. While it has the
// focus it takes the text typed (Input::textThisFrame), Backspace deletes the
// last character, and Enter submits: onSubmit (and the calls bound in scene
// data as "onSubmit", given the text) then the focus goes. One field of an
// engine has the focus at a time.
//
// It shows its text in `textComponent` (drawn without markup, so that what
// is typed is shown as typed), with a blinking caret at the end while it has
// the focus, and shows `placeholder` while the text is empty. Both are
// optional; code that builds a field usually makes them children of it.
#include <string>

#include "platform/core/object.hpp"
#include "platform/core/signal.hpp"
#include "platform/math/math.hpp"
#include "platform/ui/scene_calls.hpp"
#include "platform/ui/selectable.hpp"

namespace plat {

class Text;

class InputField : public Selectable {
 public:
  InputField();

  Ref<Text> textComponent;
  Ref<Text> placeholder;
  // In characters (code points); 0 or less: no limit.
  int maxLength = 0;
  // How long the caret is shown, then hidden (seconds of real time).
  float caretBlinkSeconds = 0.53f;

  // The text, changed by typing or by setText.
  Signal<const std::string&> onValueChanged;
  // Enter was pressed with the focus on the field.
  Signal<const std::string&> onSubmit;

  const std::string& text() const { return text_; }
  // Sets the text, cut to maxLength and without control characters; does
  // not notify.
  void setText(std::string text);
  bool isFocused() const;
  // Takes the focus from any other field (does nothing when the field is
  // not interactable).
  void focus();
  void blur();
  // What textComponent shows now (the text, and the caret when it is on).
  std::string shownText() const;
  SceneCalls& boundSubmitCalls() { return submitCalls_; }

  void update() override;
  void onDisable() override;

 private:
  friend void registerServiceUiTypes();
  bool pressedOnMe(Vec2 screen) const;
  void applyTyping();
  void refresh();

  std::string text_;
  SceneCalls submitCalls_;
  double focusedAt_ = 0;
};

namespace utf8 {
// The number of code points (each lead byte counts one).
int length(const std::string& s);
// `s` without its last code point.
void popBack(std::string& s);
// `s` cut to at most `n` code points (0 or less: untouched).
void truncate(std::string& s, int n);
// `s` without ASCII control characters (tabs, line breaks, DEL).
std::string withoutControls(const std::string& s);
}  // namespace utf8

}  // namespace plat
