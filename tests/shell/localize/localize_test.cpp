/*
 * Tests the components that adapt a screen element to the current language: its text, its font or
 * its mesh. The fixture writes two small tables and starts the shell in English; a test then
 * builds an object with an element and a component, and calls setLanguage(). The results are read
 * straight after that call, without a frame in between, so the components have to react to the
 * change at once. The elements are filled in before the component is added, because the component
 * takes its key or its original values from them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/app_data.hpp"
#include "data/setting_data.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/prefs.hpp"
#include "platform/i18n/localization.hpp"
#include "platform/render/font.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/text_mesh.hpp"
#include "platform/ui/text.hpp"
#include "shell/localize/tq_font_replace.hpp"
#include "shell/localize/tq_localize.hpp"
#include "shell/localize/tq_mesh_replace.hpp"
#include "tests/shell/shell_fixture.hpp"

namespace {

using plat::Localization::setLanguage;

class LocalizeTest : public tenring::testing::ShellFixture {
 protected:
  // The tables have to be on disk and the language preference set before startShell(), so that the
  // shell starts with them.
  void SetUp() override {
    ShellFixture::SetUp();
    writeAsset("localization/english.json", R"({"title": "Title", "greet": "Hello", "a": "Alpha", "b": "Beta",
      "c": "Gamma", "fmt": "Licence {0} required", "onlyEnglish": "English only"})");
    // "onlyEnglish" is left out on purpose: it drives the fallback case of TextsFollowTheLanguage.
    writeAsset("localization/korean.json", R"({"title": "제목", "greet": "안녕하세요", "a": "알파", "b": "베타",
      "c": "감마", "fmt": "라이선스 {0} 필요"})");
    plat::Prefs::setString("language", "english");
    ASSERT_NO_FATAL_FAILURE(startShell({}));
  }
  // A screen text holding `authored`, with a component made by `add`
  // before the object's first frame.
  plat::Text& textWith(const std::string& authored, const std::function<void(plat::GameObject&)>& add) {
    plat::GameObject& obj = engine().createObject("label", true);
    auto* text = obj.addComponent<plat::Text>();
    text->text = authored;
    // The authored text is set before this call because a component without a key of its own uses
    // that text as its key.
    add(obj);
    return *text;
  }
};

TEST_F(LocalizeTest, TextsFollowTheLanguage) {
  struct Case {
    const char* what;
    std::function<void(plat::GameObject&)> add;
    std::string english, korean;
  };
  // Each object starts with the text "title". The first row sets no key, so "title" is looked up;
  // the other rows set keys of their own, which win over the authored text.
  const Case cases[] = {
      {"authored key", [](plat::GameObject& o) { o.addComponent<TqLocalizeFormat>(); }, "Title", "제목"},
      {"plain", [](plat::GameObject& o) { o.addComponent<TqLocalizeOnAppStart>()->key = "greet"; }, "Hello",
       "안녕하세요"},
      {"format",
       [](plat::GameObject& o) {
         auto* c = o.addComponent<TqLocalizeFormat>();
         c->key = "greet";
         // Here the translation is the argument: "Hello" put into ">> {0}!" gives ">> Hello!".
         c->formatString = ">> {0}!";
       },
       ">> Hello!", ">> 안녕하세요!"},
      {"format inverse",
       [](plat::GameObject& o) {
         auto* c = o.addComponent<TqLocalizeFormatInverse>();
         c->key = "fmt";
         // The other way round: the translation "Licence {0} required" is the format and this
         // string fills it, giving "Licence 3 required".
         c->argString = "3";
       },
       "Licence 3 required", "라이선스 3 필요"},
      {"link",
       [](plat::GameObject& o) {
         auto* c = o.addComponent<TqLocalizeLink>();
         c->key = {"a", "b", "c"};
         c->linkString = " / ";
       },
       "Alpha / Beta / Gamma", "알파 / 베타 / 감마"},
      {"English fallback", [](plat::GameObject& o) { o.addComponent<TqLocalizeFormat>()->key = "onlyEnglish"; },
       "English only", "English only"},
  };
  for (const Case& c : cases) {
    setLanguage("english");
    plat::Text& text = textWith("title", c.add);
    // The first frame writes the translated text over the authored one.
    step();
    EXPECT_EQ(text.text, c.english) << c.what;
    setLanguage("korean");
    EXPECT_EQ(text.text, c.korean) << c.what;
    // Going back proves that the key was kept. If the component read its key from the element
    // again, it would now look up the Korean text and find nothing.
    setLanguage("english");
    EXPECT_EQ(text.text, c.english) << c.what << ", back to English";
    // The object goes before the next case, so no component of an earlier row is left to hear the
    // language changes.
    engine().destroy(text.gameObject());
    step();
  }
}

TEST_F(LocalizeTest, TheAuthoredKeyIsKeptForLaterChanges) {
  plat::Text& text = textWith("title", [](plat::GameObject& o) { o.addComponent<TqLocalizeFormat>(); });
  step();
  EXPECT_EQ(text.gameObject().getComponent<TqLocalizeFormat>()->key, "title");
  EXPECT_EQ(text.text, "Title");
}

TEST_F(LocalizeTest, MissingKeysAndTextsLeaveTheElementAlone) {
  plat::Text& unknown = textWith("no such key", [](plat::GameObject& o) { o.addComponent<TqLocalizeFormat>(); });
  plat::Text& empty = textWith("", [](plat::GameObject& o) { o.addComponent<TqLocalizeOnAppStart>(); });
  plat::GameObject& bare = engine().createObject("no text");
  // This object has neither a Text nor a TextMesh, and the link below has no keys. Nothing is
  // expected of them except that the frame and the language change pass without a crash.
  bare.addComponent<TqLocalizeFormat>()->key = "title";
  bare.addComponent<TqLocalizeLink>()->key = {};
  step();
  setLanguage("korean");
  EXPECT_EQ(unknown.text, "no such key");
  EXPECT_EQ(empty.text, "");
}

TEST_F(LocalizeTest, ATextMeshIsWrittenAndCanHoldTheKey) {
  plat::GameObject& obj = engine().createObject("mesh");
  auto* mesh = obj.addComponent<plat::TextMesh>();
  mesh->text = "greet";
  obj.addComponent<TqLocalizeFormat>();
  step();
  EXPECT_EQ(mesh->text, "Hello");

  plat::GameObject& both = engine().createObject("both", true);
  auto* text = both.addComponent<plat::Text>();
  auto* mesh2 = both.addComponent<plat::TextMesh>();
  // With both kinds of text on one object, both are written from the one key.
  both.addComponent<TqLocalizeFormat>()->key = "title";
  step();
  EXPECT_EQ(text->text, "Title");
  EXPECT_EQ(mesh2->text, "Title");
}

TEST_F(LocalizeTest, AHiddenTextCatchesUpWhenShownAgain) {
  plat::Text& text = textWith("title", [](plat::GameObject& o) { o.addComponent<TqLocalizeFormat>(); });
  step();
  text.gameObject().setActive(false);
  setLanguage("korean");
  EXPECT_EQ(text.text, "Title") << "hidden objects hear no language change";
  // Activation alone brings the text up to date; no frame is run before the check.
  text.gameObject().setActive(true);
  EXPECT_EQ(text.text, "제목");
}

TEST_F(LocalizeTest, TheAppStartTextSetsTheLanguageChosenAtStart) {
  setLanguage("english");
  plat::Prefs::setString("language", "korean");
  plat::Text& text = textWith("title", [](plat::GameObject& o) { o.addComponent<TqLocalizeOnAppStart>(); });
  // Checked before the first frame: adding the component is enough to switch from English to the
  // stored preference, so texts written in that frame are already Korean.
  EXPECT_EQ(plat::Localization::language(), "korean");
  step();
  EXPECT_EQ(text.text, "제목");
}

// Adds two fonts and an AppData whose entries give a font, a size scale and a line spacing per
// language. The Korean entry is complete; the Japanese one has a null font and a spacing of 0,
// which both count as not given.
class FontReplaceTest : public LocalizeTest {
 protected:
  void SetUp() override {
    LocalizeTest::SetUp();
    latin_ = font("DejaVu Sans");
    korean_ = font("Noto Sans CJK KR");
    app_ = engine().createObject("App").addComponent<AppData>();
    app_->localData = {LocalData{"korean", korean_, 0.8f, 1.3f}, LocalData{"japanese", nullptr, 0.9f, 0}};
  }
  static std::shared_ptr<plat::Font> font(const std::string& family) {
    auto f = std::make_shared<plat::Font>();
    f->family = family;
    // Each font gets a material of its own, so the text mesh test can tell which font's material
    // the renderer has.
    f->setMaterial(std::make_shared<plat::Material>());
    return f;
  }
  plat::Text& label(int size, bool bestFit = false) {
    plat::GameObject& obj = engine().createObject("label", true);
    auto* text = obj.addComponent<plat::Text>();
    text->font = latin_;
    text->fontSize = size;
    text->bestFit = bestFit;
    text->bestFitMaxSize = size;
    text->lineSpacing = 1;
    // Added last, because the component restores the font, size and spacing that the text had when
    // it was created.
    obj.addComponent<TqFontReplace>();
    return *text;
  }

  std::shared_ptr<plat::Font> latin_, korean_;
  AppData* app_ = nullptr;
};

TEST_F(FontReplaceTest, ALanguageGetsItsFontScaleAndSpacingAndEnglishGetsTheOriginalBack) {
  plat::Text& text = label(33);
  setLanguage("korean");
  EXPECT_EQ(text.font, korean_);
  // 33 x 0.8 is 26.4, and the fraction is dropped.
  EXPECT_EQ(text.fontSize, 26) << "floor(33 x 0.8)";
  EXPECT_FLOAT_EQ(text.lineSpacing, 1.3f);
  setLanguage("english");
  EXPECT_EQ(text.font, latin_);
  EXPECT_EQ(text.fontSize, 33);
  EXPECT_FLOAT_EQ(text.lineSpacing, 1);
}

TEST_F(FontReplaceTest, BestFitTextsChangeTheirLargestSize) {
  plat::Text& text = label(40, true);
  // A size unlike the maximum shows which field is scaled: 40 x 0.8 gives a maximum of 32, while
  // 14 has to stay as it is.
  text.fontSize = 14;
  setLanguage("korean");
  EXPECT_EQ(text.bestFitMaxSize, 32);
  EXPECT_EQ(text.fontSize, 14);
  setLanguage("english");
  EXPECT_EQ(text.bestFitMaxSize, 40);
}

TEST_F(FontReplaceTest, TheComponentsOwnEntryComesFirstAndGapsFallBack) {
  plat::Text& text = label(30);
  // Each field is resolved by itself. For Korean the scale is the component's, 30 x 0.5 = 15,
  // while the missing font and spacing come from the application's entry. Russian has no
  // application entry, so only its spacing of 2 applies.
  text.gameObject().getComponent<TqFontReplace>()->opt = {LocalData{"korean", nullptr, 0.5f, 0},
                                                          LocalData{"russian", nullptr, 0, 2.f}};
  setLanguage("korean");
  EXPECT_EQ(text.font, korean_) << "no font of its own: the application's";
  EXPECT_EQ(text.fontSize, 15);
  EXPECT_FLOAT_EQ(text.lineSpacing, 1.3f);
  setLanguage("russian");  // an entry of its own only
  // Unlike the size and the spacing, a missing font does not bring the created one back: the
  // Korean font of the step before stays.
  EXPECT_EQ(text.font, korean_) << "no font anywhere: unchanged";
  EXPECT_EQ(text.fontSize, 30) << "no scale: the created size";
  EXPECT_FLOAT_EQ(text.lineSpacing, 2.f);
  setLanguage("japanese");  // the application's entry: scale only
  // Scaled from the created size, 30 x 0.9 = 27, not from the size the last language left.
  // Otherwise repeated changes would add up.
  EXPECT_EQ(text.fontSize, 27);
  EXPECT_FLOAT_EQ(text.lineSpacing, 1) << "no spacing: the created spacing";
}

TEST_F(FontReplaceTest, NoEntryOrNoApplicationDataChangesNothing) {
  plat::Text& text = label(30);
  setLanguage("german");
  EXPECT_EQ(text.font, latin_);
  EXPECT_EQ(text.fontSize, 30);
  // Korean has an entry in the application's data, so after this only the missing AppData can
  // explain an unchanged text.
  engine().destroy(app_->gameObject());
  step();
  setLanguage("korean");
  EXPECT_EQ(text.font, latin_);
  EXPECT_EQ(text.fontSize, 30);
}

TEST_F(FontReplaceTest, ATextMeshTakesTheFontAndItsMaterial) {
  plat::GameObject& obj = engine().createObject("sign");
  auto* mesh = obj.addComponent<plat::TextMesh>();
  mesh->font = latin_;
  auto* renderer = obj.addComponent<plat::MeshRenderer>();
  obj.addComponent<TqFontReplaceTextMesh>();
  setLanguage("korean");
  EXPECT_EQ(mesh->font, korean_);
  // The renderer needs the material of the new font as well, since the glyphs are drawn from that
  // font's texture.
  EXPECT_EQ(renderer->sharedMaterial(), korean_->material());
  setLanguage("english");
  EXPECT_EQ(mesh->font, latin_);
  EXPECT_EQ(renderer->sharedMaterial(), latin_->material());
}

TEST_F(LocalizeTest, MeshesFollowTheLanguage) {
  auto original = std::make_shared<plat::Mesh>();
  auto korean = std::make_shared<plat::Mesh>();
  plat::GameObject& obj = engine().createObject("logo");
  auto* filter = obj.addComponent<plat::MeshFilter>();
  filter->mesh = original;
  auto* replace = obj.addComponent<TqMeshReplace>();
  // Two entries for one language: the first is used. Taking the second would leave the filter
  // without a mesh.
  replace->lanMesh = {LangMeshPair{"korean", korean}, LangMeshPair{"korean", nullptr}};
  setLanguage("korean");
  EXPECT_EQ(filter->mesh, korean) << "the first entry for the language";
  setLanguage("japanese");
  EXPECT_EQ(filter->mesh, original) << "no entry: the created mesh";
  setLanguage("korean");
  setLanguage("english");
  EXPECT_EQ(filter->mesh, original);
}

}  // namespace
