#include "platform/ui/text.hpp"

#include <gtest/gtest.h>

#include "platform/render/font.hpp"
#include "tests/platform/ui/ui_fixture.hpp"

namespace {

using namespace plat;

class Texts : public ui_test::UiFixture {
 protected:
  Text& text(Vec2 box, std::string s) {
    GameObject& g = element(canvas("UI"), "label", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, box, {0, 0}});
    auto* t = g.addComponent<Text>();
    t->text = std::move(s);
    return *t;
  }
};

TEST_F(Texts, BestFitPicksTheLargestSizeThatFitsTheRect) {
  // The default glyph is 0.55 of the size wide and 1.15 tall.
  Text& t = text({110, 100}, "WWWWWWWWWW");
  t.bestFit = true;
  t.bestFitMinSize = 10;
  t.bestFitMaxSize = 40;
  EXPECT_EQ(t.shownFontSize(), 20) << "one word of ten glyphs: 5.5 x size <= 110";

  t.rectTransform()->setSizeDelta({1000, 46});
  t.text = "a\nb";
  EXPECT_EQ(t.shownFontSize(), 20) << "two lines of 1.15 x size in 46";

  t.text = "<size=80>a</size>\nb";
  EXPECT_EQ(t.shownFontSize(), 13) << "markup sizes scale with the fit: (80 + 40) / 40 x size x 1.15 <= 46";
  step();
  ASSERT_EQ(drawn().uiItems.size(), 1u);
  const UiItem& item = drawn().uiItems[0];
  EXPECT_EQ(item.kind, UiKind::Text);
  EXPECT_FLOAT_EQ(item.fontSize, 13.f);
  auto runs = drawn().runsOf(item.text);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_FLOAT_EQ(runs[0].style.size, 26.f);
  EXPECT_FLOAT_EQ(runs[1].style.size, 13.f);

  t.rectTransform()->setSizeDelta({5, 5});
  EXPECT_EQ(t.shownFontSize(), 10) << "nothing fits: the minimum";
  t.bestFit = false;
  t.fontSize = 33;
  EXPECT_EQ(t.shownFontSize(), 33);
}

TEST_F(Texts, TheDrawnTextCarriesItsStyle) {
  auto font = std::make_shared<Font>();
  font->family = "Noto Sans CJK KR";
  Text& t = text({300, 100}, "<color=yellow>1st</color> place\nnext");
  t.font = font;
  t.fontSize = 24;
  t.color = {1, 1, 1, 0.5f};
  t.alignment = TextAnchor::MiddleCenter;
  t.lineSpacing = 1.5f;
  step();
  ASSERT_EQ(drawn().uiItems.size(), 1u);
  const UiItem& item = drawn().uiItems[0];
  EXPECT_EQ(item.rect, (Rect{-150, -50, 300, 100}));
  EXPECT_EQ(item.text.font, font.get());
  EXPECT_EQ(item.text.anchor, TextAnchor::MiddleCenter);
  EXPECT_FLOAT_EQ(item.text.lineSpacing, 1.5f);
  EXPECT_EQ(item.text.lineCount, 2);
  auto runs = drawn().runsOf(item.text);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(drawn().runText(runs[0]), "1st");
  EXPECT_TRUE(render_test::sameColor(runs[0].style.color, {1, 1, 0, 0.5f}));
  EXPECT_TRUE(render_test::sameColor(runs[1].style.color, {1, 1, 1, 0.5f}));
  EXPECT_EQ(t.fontName(), "Noto Sans CJK KR");

  t.richText = false;
  step();
  auto literal = drawn().runsOf(drawn().uiItems[0].text);
  ASSERT_EQ(literal.size(), 2u);
  EXPECT_EQ(drawn().runText(literal[0]), "<color=yellow>1st</color> place");
}

}  // namespace
