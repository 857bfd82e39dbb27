#include "online/ads/banner_top_ui.hpp"

#include <gtest/gtest.h>

#include "platform/core/app.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "tests/online/ads/ads_fixture.hpp"

namespace {

using ads_testing::AdsFixture;

class BannerTopUITest : public AdsFixture {
 protected:
  // A top bar across a 1360 x 768 canvas: anchored to the top edge, 150
  // high, 40 in from the right.
  plat::GameObject& makeBar(const char* name = "topBar") {
    plat::GameObject& canvas = engine().createObject("UI", true);
    canvas.rectTransform()->setSizeDelta({1360, 768});
    plat::GameObject& bar = engine().createObject(name, true);
    bar.transform().setParent(&canvas.transform(), false);
    plat::RectTransform& r = *bar.rectTransform();
    r.setAnchorMin({0, 1});
    r.setAnchorMax({1, 1});
    r.setPivot({0.5f, 1});
    r.setSizeDelta({-40, 150});
    r.setAnchoredPosition({-20, 0});
    return bar;
  }
};

TEST_F(BannerTopUITest, BannerRoomFollowsTheScreenDensity) {
  struct Case {
    float dpi;
    float room;
  };
  const Case cases[] = {{120, 55},  {160, 55},  {160.5f, 82.5f}, {240, 82.5f}, {241, 110},
                        {320, 110}, {321, 165}, {480, 165},      {481, 220},   {640, 220}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(BannerTopUI::BannerHeight(c.dpi), c.room) << c.dpi << " dpi";

  for (const Case& c : {cases[3], cases[4]}) {
    SCOPED_TRACE(c.dpi);
    restartEngine();
    StartFlagState::isStart(true);
    plat::Screen::setDpi(c.dpi);
    plat::GameObject& bar = makeBar();
    plat::RectTransform& r = *bar.rectTransform();
    const plat::Vec2 bottomBefore = r.offsetMin();
    bar.setActive(false);
    BannerTopUI* ui = bar.addComponent<BannerTopUI>();
    bar.setActive(true);
    EXPECT_EQ(BannerTopUI::Instance(), ui);
    EXPECT_FLOAT_EQ(r.offsetMax().y, -c.room) << "the top edge moves down by the banner";
    EXPECT_FLOAT_EQ(r.offsetMax().x, -40) << "the right edge stays";
    EXPECT_FLOAT_EQ(r.offsetMin().x, bottomBefore.x);
    EXPECT_FLOAT_EQ(r.offsetMin().y, bottomBefore.y) << "the bottom edge stays";
    auto corners = r.worldCorners();
    EXPECT_NEAR(corners[1].y - corners[0].y, 150 - c.room, 1e-3) << "the bar gives up that room";
  }
}

TEST_F(BannerTopUITest, EachEnableSetsTheRoomForTheDensityThen) {
  plat::Screen::setDpi(160);
  plat::GameObject& bar = makeBar();
  BannerTopUI* ui = bar.addComponent<BannerTopUI>();
  EXPECT_FLOAT_EQ(bar.rectTransform()->offsetMax().y, -55);
  plat::Screen::setDpi(500);
  ui->setEnabled(false);
  ui->setEnabled(true);
  EXPECT_FLOAT_EQ(bar.rectTransform()->offsetMax().y, -220) << "set, not added";
  ui->setEnabled(false);
  ui->setEnabled(true);
  EXPECT_FLOAT_EQ(bar.rectTransform()->offsetMax().y, -220);

  // The newest bar is the instance; a destroyed one leaves it.
  plat::GameObject& other = makeBar("topBar2");
  BannerTopUI* second = other.addComponent<BannerTopUI>();
  EXPECT_EQ(BannerTopUI::Instance(), second);
  engine().destroy(other);
  step();
  EXPECT_EQ(BannerTopUI::Instance(), nullptr);
}

}  // namespace
