/*
 * Checks how percentages, prices and item options turn into text and pictures. Each test writes a
 * value through the component's own method and then reads the label, the image and its size
 * straight away, with no frame stepped in between. The price and option fixtures register sprites
 * of different sizes first, so a changed picture can be told from a kept one by its size as well.
 * Lookups that fail are expected to leave the old content in place and to log one warning, even
 * when the same value type is shown again.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/item_option_static.hpp"
#include "platform/core/transform.hpp"
#include "platform/i18n/localization.hpp"
#include "platform/text/number_format.hpp"
#include "shell/counters/item_option_ui.hpp"
#include "shell/counters/percent_text.hpp"
#include "shell/counters/tq_cost_control.hpp"
#include "tests/shell/counters/counters_fixture.hpp"

namespace {

using Displays = counters_testing::CountersFixture;
using OptionType = ItemOption::OptionType;

TEST_F(Displays, PercentagesInThePlainAndTheSizedForm) {
  // A lowTextSize of 0 selects the plain form; a positive one wraps the decimal and the percent
  // sign in a size tag.
  struct Case {
    int32_t lowTextSize;
    const char* prefix;
    float ratio;
    const char* shown;
  };
  // The ratio is rounded to one decimal of a percent before it is split. 0.123 gives 12.3, so
  // "12." stays large and "3%" goes into the tag. 0.12996 gives 13.0, whose zero decimal is
  // dropped together with its point. 0.0625 and 0.1875 are exact in binary, so 6.25 and 18.75 are
  // true halves and become 6.2 and 18.8.
  const Case cases[] = {
      {20, "", 0.123f, "12.<size=20>3%</size>"},
      {20, "", 0.5f, "50<size=20>%</size>"},
      {20, "", 0.12996f, "13<size=20>%</size>"},
      {20, "", 1.f, "100<size=20>%</size>"},
      {20, "", 0.f, "0<size=20>%</size>"},
      // Halves go to the even tenth.
      {20, "", 0.0625f, "6.<size=20>2%</size>"},
      {20, "", 0.1875f, "18.<size=20>8%</size>"},
      {24, "Hit ", 0.987f, "Hit 98.<size=24>7%</size>"},
      {20, "", -0.123f, "-12.<size=20>3%</size>"},
      // The plain form: the device's percent format with one decimal.
      {0, "", 0.123f, "12.3 %"},
      {0, "+", 0.5f, "+50.0 %"},
  };
  auto& label = text("Percent");
  auto* percent = label.gameObject().addComponent<PercentText>();
  percent->percentText = &label;
  for (const Case& c : cases) {
    percent->lowTextSize = c.lowTextSize;
    percent->prefix = c.prefix;
    // Val writes the label, so the size and the prefix have to be set before it.
    percent->Val(c.ratio);
    EXPECT_EQ(label.text, c.shown) << c.ratio << " at size " << c.lowTextSize;
    EXPECT_EQ(percent->Val(), c.ratio);
  }
  plat::text::NumberFormat comma = plat::text::invariantNumberFormat();
  comma.decimalSeparator = ",";
  comma.percentSpace = false;
  // The number format is shared by the whole process. It is put back before the label is checked,
  // so a failed check cannot leave the comma format to later tests.
  plat::text::setCurrentNumberFormat(comma);
  percent->lowTextSize = 0;
  percent->prefix = "";
  percent->Val(0.123f);
  plat::text::setCurrentNumberFormat(plat::text::invariantNumberFormat());
  EXPECT_EQ(label.text, "12,3%");
}

class CostControl : public counters_testing::CountersFixture {
 protected:
  // The sprite names are those the control looks up for the two currencies, and they must be
  // registered before the first Cost call.
  void SetUp() override {
    CountersFixture::SetUp();
    sprites({{"coin", {64, 48}}, {"bucks", {40, 40}}});
    icon = &image("Icon");
    amount = &text("Amount");
    control = object("Price").addComponent<TqCostControl>();
    control->costType = icon;
    control->amountText = amount;
  }
  plat::Vec2 iconSize() const { return icon->gameObject().rectTransform()->sizeDelta(); }

  plat::Image* icon = nullptr;
  plat::Text* amount = nullptr;
  TqCostControl* control = nullptr;
};

TEST_F(CostControl, CostsShowTheirAmountAndCurrency) {
  struct Case {
    const char* what;
    TqCost cost;
    // Amounts strictly above this limit are abbreviated; 0 or a negative limit turns that off.
    int32_t shortingLimit;
    const char* prefix;
    const char* shown;
    const char* sprite;  // nullptr: the picture is hidden
  };
  // With a limit of 999, 999 is written in full with its prefix, while 1500 becomes 1.5K and loses
  // the prefix. Free costs depend on the amount: 0 gives an empty text and 1 gives FREE. Neither
  // free nor unavailable costs show a picture or use the prefix.
  const Case cases[] = {
      {"free of 0", {TqCostType::free, 0}, 0, "", "", nullptr},
      {"free of 1", {TqCostType::free, 1}, 0, "(c)", "FREE", nullptr},
      {"not available", {TqCostType::notAvailable, 10}, 0, "(c)", "-", nullptr},
      {"zero", {TqCostType::bucks, 0}, 999, "", "0", "bucks"},
      {"abbreviated", {TqCostType::coin, 1500}, 999, "(c)", "1.5K", "coin"},
      {"at the limit", {TqCostType::coin, 999}, 999, "(c)", "(c)999", "coin"},
      {"no limit", {TqCostType::coin, 1500}, 0, "(c)", "(c)1500", "coin"},
      {"negative limit", {TqCostType::bucks, 2500000}, -1, "", "2500000", "bucks"},
      {"bucks abbreviated", {TqCostType::bucks, 2500000}, 9999, "", "2.5M", "bucks"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    control->shortingLimit = c.shortingLimit;
    control->prefixString = c.prefix;
    control->Cost(c.cost);
    EXPECT_EQ(control->Cost(), c.cost);
    EXPECT_EQ(amount->text, c.shown);
    EXPECT_EQ(icon->gameObject().activeSelf(), c.sprite != nullptr);
    // The sprite of a hidden picture is not checked, as nothing shows it.
    if (c.sprite) {
      EXPECT_EQ(icon->sprite, SpriteProvider::GetSprite(c.sprite));
    }
  }
}

TEST_F(CostControl, DoubleCostsUseTheSizedNumber) {
  struct Case {
    const char* what;
    TqDoubleCost cost;
    int32_t shortingLimit;
    const char* shown;
    bool picture;
  };
  // Below the limit, or without one, this form uses letters instead of K and M: 12345 becomes
  // 12.3A and 1.5e30 becomes 1.5J. That fits one letter for each factor of a thousand, with J as
  // the tenth. These texts keep the prefix, but the K form drops it. Unlike Cost, a free cost
  // shows nothing even when its amount is not 0.
  const Case cases[] = {
      {"free shows nothing", {TqCostType::free, 5}, 0, "", false},
      {"not available", {TqCostType::notAvailable, 5}, 0, "-", false},
      {"sized", {TqCostType::coin, 12345}, 0, "(c)12.3A", true},
      {"below a thousand", {TqCostType::bucks, 999}, 0, "(c)999", true},
      {"zero", {TqCostType::bucks, 0}, 0, "(c)0", true},
      {"huge", {TqCostType::coin, 1.5e30}, 0, "(c)1.5J", true},
      {"abbreviated", {TqCostType::coin, 1500}, 999, "1.5K", true},
      {"at the limit", {TqCostType::coin, 999}, 999, "(c)999", true},
  };
  control->prefixString = "(c)";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    control->shortingLimit = c.shortingLimit;
    control->CostDouble(c.cost);
    EXPECT_EQ(amount->text, c.shown);
    EXPECT_EQ(icon->gameObject().activeSelf(), c.picture);
  }
}

TEST_F(CostControl, ThePictureTakesTheSpriteSizeUnlessItKeepsItsAspect) {
  control->Cost({TqCostType::coin, 5});
  EXPECT_EQ(iconSize(), plat::Vec2(64, 48));
  control->Cost({TqCostType::bucks, 5});
  EXPECT_EQ(iconSize(), plat::Vec2(40, 40));
  // With preserveAspect set, the rectangle belongs to the layout: the sprite still changes to the
  // coin, but 90 by 90 must not become 64 by 48.
  icon->preserveAspect = true;
  icon->gameObject().rectTransform()->setSizeDelta({90, 90});
  control->Cost({TqCostType::coin, 5});
  EXPECT_EQ(icon->sprite, SpriteProvider::GetSprite("coin"));
  EXPECT_EQ(iconSize(), plat::Vec2(90, 90));
}

TEST_F(CostControl, AMissingCurrencyPictureKeepsTheOldOneAndIsLoggedOnce) {
  // Erased before the control first asks for it. Both bucks costs then miss the sprite, the amount
  // still moves on to 8, and the coin stays visible beside it.
  SpriteProvider::Instance()->spriteStock.erase("bucks");
  control->Cost({TqCostType::coin, 5});
  control->Cost({TqCostType::bucks, 7});
  control->Cost({TqCostType::bucks, 8});
  EXPECT_EQ(amount->text, "8");
  EXPECT_TRUE(icon->gameObject().activeSelf());
  EXPECT_EQ(icon->sprite, SpriteProvider::GetSprite("coin"));
  EXPECT_EQ(countLogged(plat::LogLevel::Warning, "no picture 'bucks'"), 1) << loggedText();
  // Without any text or picture set, a cost is only stored.
  auto* bare = object("Bare").addComponent<TqCostControl>();
  bare->Cost({TqCostType::coin, 3});
  EXPECT_EQ(bare->Cost(), (TqCost{TqCostType::coin, 3}));
}

class OptionPanel : public counters_testing::CountersFixture {
 protected:
  // The localization file is written before the reload that reads it. The Zoom record names a
  // sprite and a text key that are registered nowhere, which gives a record whose lookups fail.
  void SetUp() override {
    CountersFixture::SetUp();
    writeAsset("localization/english.json", R"({"optStability": "Steadier aim", "optSlowScale": "Slower clays"})");
    plat::Localization::reload();
    sprites({{"opt-stability", {160, 160}}, {"opt-slow", {120, 100}}});
    record(OptionType::Stability, "opt-stability", "optStability");
    record(OptionType::slowScale, "opt-slow", "optSlowScale");
    record(OptionType::Zoom, "opt-missing", "optNoText");
    anchor = &object("Anchor");
    picture = &image("Picture");
    value = &text("Value");
    desc = &text("Desc");
    ui = object("Option").addComponent<ItemOptionUI>();
    ui->optionAnchor = anchor;
    ui->optionImage = picture;
    ui->optionValueText = value;
    ui->optionDescText = desc;
  }
  // The fields are filled while the object is inactive, so the record is complete by the time it
  // is enabled.
  void record(OptionType type, const char* sprite, const char* descKey) {
    plat::GameObject& g = object(std::string("option-") + OptionTypeName(type), false);
    auto* r = g.addComponent<ItemOptionStatic>();
    r->optionType = type;
    r->showcaseSprite = sprite;
    r->descString = descKey;
    g.setActive(true);
  }

  plat::GameObject* anchor = nullptr;
  plat::Image* picture = nullptr;
  plat::Text* value = nullptr;
  plat::Text* desc = nullptr;
  ItemOptionUI* ui = nullptr;
};

TEST_F(OptionPanel, ShowsTheOptionsValuePictureAndDescription) {
  struct Case {
    ItemOption option;
    const char* shown;
    const char* sprite;
    plat::Vec2 size;
    const char* description;
  };
  // The sign follows the value and not the rounded text: 0.004 is 0.4 percent, which rounds to 0
  // but keeps its plus, whereas an exact 0 has no sign.
  const Case cases[] = {
      {{OptionType::Stability, 0.15f}, "+15 %", "opt-stability", {160, 160}, "Steadier aim"},
      {{OptionType::slowScale, -0.1f}, "-10 %", "opt-slow", {120, 100}, "Slower clays"},
      {{OptionType::Stability, 0.f}, "0 %", "opt-stability", {160, 160}, "Steadier aim"},
      // Positive, though it rounds to nothing.
      {{OptionType::slowScale, 0.004f}, "+0 %", "opt-slow", {120, 100}, "Slower clays"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // Hidden again for each case, so that Init itself has to switch the panel on.
    anchor->setActive(false);
    ui->Init(c.option);
    EXPECT_EQ(ui->itemOption, c.option);
    EXPECT_TRUE(anchor->activeSelf());
    EXPECT_EQ(value->text, c.shown);
    EXPECT_EQ(picture->sprite, SpriteProvider::GetSprite(c.sprite));
    EXPECT_EQ(picture->gameObject().rectTransform()->sizeDelta(), c.size);
    EXPECT_EQ(desc->text, c.description);
  }
  // None hides the anchor and returns without touching the labels, so the text of the last case,
  // +0 %, remains.
  ui->Init({OptionType::None, 0.3f});
  EXPECT_FALSE(anchor->activeSelf()) << "no option, no panel";
  EXPECT_EQ(value->text, "+0 %") << "the hidden panel is left as it was";
}

TEST_F(OptionPanel, MissingRecordsPicturesAndTextsLeaveTheirPartAsItWas) {
  ui->Init({OptionType::Stability, 0.2f});
  ui->Init({OptionType::Zoom, 0.05f});  // a record with no picture and no text
  EXPECT_EQ(value->text, "+5 %");
  EXPECT_EQ(picture->sprite, SpriteProvider::GetSprite("opt-stability"));
  EXPECT_EQ(desc->text, "Steadier aim");
  // The value needs no record and changes to +10 %. Init runs twice to show that the missing
  // record is logged once for its type.
  ui->Init({OptionType::TimeScale, 0.1f});  // no record at all
  ui->Init({OptionType::TimeScale, 0.1f});
  EXPECT_TRUE(anchor->activeSelf());
  EXPECT_EQ(value->text, "+10 %");
  EXPECT_EQ(countLogged(plat::LogLevel::Warning, "no picture 'opt-missing'"), 1) << loggedText();
  EXPECT_EQ(countLogged(plat::LogLevel::Warning, "no ItemOptionStatic for the option type 'TimeScale'"), 1)
      << loggedText();
}

}  // namespace
