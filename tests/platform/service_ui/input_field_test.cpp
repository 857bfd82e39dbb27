/*
 * Tests typing from the raw input queue up to a text field on screen. The first test uses a bare
 * input object and fixes how queued text and keys are dealt out to frames; the field tests rely on
 * that order when they feed mixed typing and step several frames. Their fixture puts two fields on
 * a canvas, so that focus can move between them and typing into the wrong one would show. The last
 * test builds its fields from scene data instead of code.
 */
#include "platform/service_ui/input_field.hpp"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "platform/core/scene.hpp"
#include "platform/service_ui/screen_kit.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "tests/platform/service_ui/service_ui_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

using namespace plat;
using service_ui::Place;

// Typed text and keys, fed to Input in order before one frame.
using Typing = std::variant<std::string, Key>;

// Queues the events without running a frame, so a whole burst of typing can be waiting when the
// next frame begins.
void feed(Input& in, const std::vector<Typing>& events) {
  for (const Typing& e : events) {
    if (const auto* s = std::get_if<std::string>(&e))
      in.textInput(*s);
    else
      in.keyDown(std::get<Key>(e));
  }
}

TEST(InputTyping, TextThenKeysPerFrameInTheOrderTyped) {
  Input in;
  // A frame hands out its text first and its keys second, so text typed after a key has to wait.
  // Here frame one gets "ab" and Backspace, and frame two gets "c" and Enter; Enter can't overtake
  // the "c" before it.
  feed(in, {std::string("ab"), Key::Backspace, std::string("c"), Key::Enter});
  in.beginFrame();
  EXPECT_EQ(in.textThisFrame(), "ab");
  EXPECT_TRUE(in.keyPressed(Key::Backspace));
  EXPECT_FALSE(in.keyPressed(Key::Enter)) << "comes after text that waits";
  in.endFrame();
  in.beginFrame();
  EXPECT_EQ(in.textThisFrame(), "c");
  EXPECT_FALSE(in.keyPressed(Key::Backspace));
  EXPECT_TRUE(in.keyPressed(Key::Enter));
  in.endFrame();
  in.beginFrame();
  EXPECT_EQ(in.textThisFrame(), "");
  EXPECT_FALSE(in.keyPressed(Key::Enter)) << "a press counts in one frame";

  // A key is either pressed in a frame or not, so two presses in one frame would count as one. The
  // second is held back instead.
  feed(in, {Key::Backspace, Key::Backspace});
  in.beginFrame();
  EXPECT_TRUE(in.keyPressed(Key::Backspace));
  in.endFrame();
  in.beginFrame();
  EXPECT_TRUE(in.keyPressed(Key::Backspace)) << "the second press of a key waits for the next frame";
  in.endFrame();
}

class InputFieldTest : public service_ui_test::ServiceUiFixture {
 protected:
  void SetUp() override {
    ServiceUiFixture::SetUp();
    GameObject& ui = engine().createObject("UI", true);
    auto* canvas = ui.addComponent<Canvas>();
    // Panel sizes and positions in the tests are given in this reference resolution.
    canvas->referenceResolution = service_ui::kReference;
    ui_ = &ui;
    field_ = makeField("Field", {0, 100});
    makeField("Other", {0, -100});
    // One frame before the test starts, so the new canvas and fields have been through an update
    // when the first tap comes.
    step();
  }
  // The field sits on the box that takes the presses, while its text and hint are child labels.
  // Both have to be handed to the field, which then writes to the one and switches the other on
  // and off.
  InputField* makeField(std::string name, Vec2 position) {
    Image& box = service_ui::makePanel(*ui_, name, Place::centred({400, 60}, position), {1, 1, 1, 1});
    auto* f = box.gameObject().addComponent<InputField>();
    f->textComponent = &service_ui::makeLabel(box.gameObject(), "Text", Place::fill(4), "", 24, TextAnchor::MiddleLeft);
    f->placeholder = &service_ui::makeLabel(box.gameObject(), "Hint", Place::fill(4), "Name", 24);
    return f;
  }
  // Looked up by name each time, and dereferenced without a check, so the object must keep its
  // name and its component.
  InputField& other() { return *at(*ui_, "Other").getComponent<InputField>(); }

  GameObject* ui_ = nullptr;
  InputField* field_ = nullptr;
};

TEST_F(InputFieldTest, TypingEditsTheFocusedFieldOnly) {
  struct Case {
    const char* what;
    std::string start;
    // Zero means no limit.
    int maxLength;
    std::vector<Typing> typed;
    std::string want;
  };
  // The escapes are UTF-8: \xc3\xa9 is one character of two bytes and \xed\x95\x9c one of three.
  // Backspace must take off all three bytes of the latter, and a limit of 3 lets through three
  // such characters, nine bytes, but not the "!" after them.
  const Case cases[] = {
      {"plain text", "", 0, {std::string("Ann")}, "Ann"},
      {"appended to the text", "An", 0, {std::string("n")}, "Ann"},
      {"Backspace removes a whole character",
       "",
       0,
       {std::string("a\xc3\xa9\xed\x95\x9c"), Key::Backspace},
       "a\xc3\xa9"},
      {"Backspace on nothing", "", 0, {Key::Backspace}, ""},
      {"the limit counts characters",
       "",
       3,
       {std::string("\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4!")},
       "\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4"},
      {"control characters are dropped", "", 0, {std::string("a\tb\nc\x7f")}, "abc"},
      {"the order typed holds within a frame", "", 0, {std::string("ab"), Key::Backspace, std::string("c")}, "ac"},
      {"Backspace twice", "abc", 0, {Key::Backspace, Key::Backspace}, "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    field_->maxLength = c.maxLength;
    // The text is set before the tap, so what is typed goes on from its end, as in "An" plus "n".
    field_->setText(c.start);
    other().setText("");
    tapOn(field_->gameObject());
    ASSERT_TRUE(field_->isFocused());
    feed(engine().input(), c.typed);
    // More than one frame, as a case such as "ab", Backspace, "c" is spread over two of them.
    step(3);
    EXPECT_EQ(field_->text(), c.want);
    EXPECT_EQ(other().text(), "") << "the other field has no focus";
  }

  // A point away from both fields. The text left over from the last case is "a", which the check
  // after the typing relies on.
  tap({20, 20});
  EXPECT_FALSE(field_->isFocused()) << "a press elsewhere takes the focus";
  EXPECT_FALSE(engine().input().textInputWanted());
  type("zz");
  EXPECT_EQ(field_->text(), "a") << "no typing without the focus";
}

TEST_F(InputFieldTest, FocusMovesBetweenFieldsAndFollowsTheBackendFlag) {
  EXPECT_FALSE(engine().input().textInputWanted());
  // The label lies on top of the box, so a press on it has to find its way up to the field.
  tapOn(*ui_, "Field/Text");
  EXPECT_TRUE(field_->isFocused()) << "a press on a child of the field";
  EXPECT_TRUE(engine().input().textInputWanted());
  tapOn(other().gameObject());
  EXPECT_TRUE(other().isFocused());
  EXPECT_FALSE(field_->isFocused()) << "one field has the focus at a time";
  EXPECT_TRUE(engine().input().textInputWanted());

  // Hiding the object must also clear the wish for text input, or the backend would be asked for
  // typing that no field takes.
  other().gameObject().setActive(false);
  EXPECT_FALSE(other().isFocused()) << "a hidden field lets go";
  EXPECT_FALSE(engine().input().textInputWanted());

  field_->setInteractable(false);
  tapOn(field_->gameObject());
  EXPECT_FALSE(field_->isFocused()) << "not interactable";
}

TEST_F(InputFieldTest, EnterSubmitsOnceAndLetsGo) {
  // Each recorder counts its calls and keeps the arguments, so a test can check both how often and
  // with what it was called.
  service_ui_test::Calls<std::string> submitted, changed;
  field_->onSubmit.connect(submitted.callback());
  field_->onValueChanged.connect(changed.callback());
  press(Key::Enter);
  EXPECT_EQ(submitted.count(), 0) << "not focused";

  tapOn(field_->gameObject());
  type("Bo");
  // Two letters arriving as one piece of text make one change, not two.
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.arg<0>(), "Bo");
  press(Key::Enter);
  ASSERT_EQ(submitted.count(), 1);
  EXPECT_EQ(submitted.arg<0>(), "Bo");
  EXPECT_FALSE(field_->isFocused());
  press(Key::Enter);
  EXPECT_EQ(submitted.count(), 1);
  EXPECT_EQ(changed.count(), 1) << "Enter changes no text";
}

TEST_F(InputFieldTest, ShowsTheTextACaretWhileFocusedAndThePlaceholderWhileEmpty) {
  Text& shown = *field_->textComponent;
  Text& hint = *field_->placeholder;
  EXPECT_TRUE(hint.enabled());
  tapOn(field_->gameObject());
  // The tag-like text shows that markup is kept out: it must appear letter for letter.
  type("Cy<b>");
  EXPECT_FALSE(hint.enabled());
  EXPECT_FALSE(shown.richText) << "typed markup is shown as typed";
  // The caret blinks on real time: on for the first half period, off for the second.
  const float half = field_->caretBlinkSeconds;
  bool sawOn = false, sawOff = false;
  // Steps of half a half period, eight in all, cover two full blinks, so both states turn up
  // wherever the blink happens to start.
  for (int i = 0; i < 8; ++i) {
    step(1, half / 2);
    if (shown.text == "Cy<b>|")
      sawOn = true;
    else if (shown.text == "Cy<b>")
      sawOff = true;
    else
      ADD_FAILURE() << "shown: " << shown.text;
  }
  EXPECT_TRUE(sawOn);
  EXPECT_TRUE(sawOff);
  tap({20, 20});
  EXPECT_EQ(shown.text, "Cy<b>") << "no caret without the focus";
  field_->setText("");
  step();
  EXPECT_TRUE(hint.enabled());
}

TEST_F(InputFieldTest, ComesFromSceneDataWithItsSubmitCalls) {
  // The label is named by its path from the root and is a child of the field that refers to it.
  // The submit call binds the second field's setText, which makes the bound call visible as text.
  writeAsset("scenes/form.json", R"({"objects": [
    {"name": "UI", "rect": true, "components": [{"type": "Canvas"}], "children": [
      {"name": "Name", "sizeDelta": [400, 60], "components": [
        {"type": "Image"},
        {"type": "InputField", "text": "Dee", "maxLength": 5, "textComponent": {"ref": "UI/Name/Label"},
         "onSubmit": [{"target": "UI/Echo", "method": "setText"}]}],
       "children": [{"name": "Label", "rect": true, "components": [{"type": "Text"}]}]},
      {"name": "Echo", "sizeDelta": [400, 60], "anchoredPosition": [0, -200], "components": [{"type": "InputField"}]}
    ]}
  ]})");
  ASSERT_OK(engine().scenes().loadImmediately("form"));
  step();
  auto* name = engine().find("Name")->getComponent<InputField>();
  auto* echo = engine().find("Echo")->getComponent<InputField>();
  EXPECT_EQ(name->text(), "Dee");
  EXPECT_EQ(engine().find("Label")->getComponent<Text>()->text, "Dee");
  name->focus();
  // "Dee" already has three of the five characters, so two more fit and the rest is dropped.
  type("abcdef");
  EXPECT_EQ(name->text(), "Deeab");
  press(Key::Enter);
  EXPECT_EQ(echo->text(), "Deeab") << "the bound call got the text";
}

}  // namespace
