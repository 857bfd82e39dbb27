#include "platform/service_ui/input_field.hpp"

#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/value.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_system.hpp"

namespace plat {

namespace utf8 {

namespace {
bool isContinuation(unsigned char c) {
  return (c & 0xc0) == 0x80;
}
}  // namespace

int length(const std::string& s) {
  int n = 0;
  for (unsigned char c : s)
    if (!isContinuation(c)) ++n;
  return n;
}

void popBack(std::string& s) {
  while (!s.empty() && isContinuation(static_cast<unsigned char>(s.back()))) s.pop_back();
  if (!s.empty()) s.pop_back();
}

void truncate(std::string& s, int n) {
  if (n <= 0) return;
  int seen = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (isContinuation(static_cast<unsigned char>(s[i]))) continue;
    if (seen == n) {
      s.resize(i);
      return;
    }
    ++seen;
  }
}

std::string withoutControls(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) continue;
    out += c;
  }
  return out;
}

}  // namespace utf8

namespace {

// The field with the focus in this engine.
struct FocusSlot {
  Ref<InputField> field;
};

FocusSlot& focusSlot() {
  return Engine::current().local<FocusSlot>();
}

constexpr const char* kCaret = "|";

}  // namespace

InputField::InputField() : submitCalls_(&types::stringType()) {}

void InputField::setText(std::string text) {
  text_ = utf8::withoutControls(text);
  utf8::truncate(text_, maxLength);
  refresh();
}

bool InputField::isFocused() const {
  return focusSlot().field.get() == this;
}

void InputField::focus() {
  if (!isInteractable() || isFocused()) return;
  FocusSlot& slot = focusSlot();
  if (InputField* other = slot.field.get()) other->blur();
  slot.field = this;
  focusedAt_ = Engine::current().realtimeAsDouble();
  Engine::current().input().setTextInputWanted(true);
  refresh();
}

void InputField::blur() {
  FocusSlot& slot = focusSlot();
  if (slot.field.get() != this) return;
  slot.field.reset();
  Engine::current().input().setTextInputWanted(false);
  refresh();
}

std::string InputField::shownText() const {
  if (!isFocused()) return text_;
  const double on = std::max(0.05, static_cast<double>(caretBlinkSeconds));
  const double since = Engine::current().realtimeAsDouble() - focusedAt_;
  const bool caretOn = std::fmod(since, 2 * on) < on;
  return caretOn ? text_ + kCaret : text_;
}

bool InputField::pressedOnMe(Vec2 screen) const {
  Graphic* hit = UiSystem::current().raycast(screen);
  return hit && (&hit->gameObject() == &gameObject() || hit->transform().isChildOf(transform()));
}

void InputField::applyTyping() {
  const Input& in = Engine::current().input();
  const std::string before = text_;
  // Text first, then keys: Input keeps that the order they came in.
  std::string typed = utf8::withoutControls(in.textThisFrame());
  if (!typed.empty()) {
    text_ += typed;
    utf8::truncate(text_, maxLength);
  }
  if (in.keyPressed(Key::Backspace)) utf8::popBack(text_);
  if (text_ != before) onValueChanged.emit(text_);
  if (in.keyPressed(Key::Enter)) {
    const std::string submitted = text_;
    Ref<InputField> self(this);
    blur();
    submitCalls_.invoke(Value(submitted));
    if (self) onSubmit.emit(submitted);
  }
}

void InputField::update() {
  const Input& in = Engine::current().input();
  // A press that begins this frame moves the focus, before the UI routes it.
  bool began = false;
  Vec2 at{0.f};
  for (int i = 0; i < in.touchCount(); ++i) {
    if (in.touch(i).phase == TouchPhase::Began) {
      began = true;
      at = in.touch(i).position;
      break;
    }
  }
  if (!began && in.touchCount() == 0 && in.mouseButtonDown(0)) {
    began = true;
    at = in.mousePosition();
  }
  if (began) {
    if (pressedOnMe(at))
      focus();
    else
      blur();
  }
  if (isFocused()) applyTyping();
  refresh();
}

void InputField::onDisable() {
  blur();
}

void InputField::refresh() {
  if (Text* t = textComponent.get()) {
    t->richText = false;
    t->text = shownText();
  }
  if (Text* p = placeholder.get()) p->setEnabled(text_.empty());
}

}  // namespace plat
