#include <gtest/gtest.h>

#include "platform/raster/software_rasterizer.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "platform/ui/slider.hpp"
#include "tests/platform/raster/lists.hpp"
#include "tests/platform/ui/ui_fixture.hpp"

namespace {

using namespace plat;
using ui_test::Layout;

// A 400 x 400 view in the middle of a portrait screen, over a 400 x 1000
// list hung from its top edge: rows of 100 with a button at the first row
// and one at the seventh, which starts below the view.
class Scroll : public ui_test::UiFixture {
 protected:
  void configure(plat::EngineOptions& o) override {
    o.screenWidth = 768;
    o.screenHeight = 1360;
  }
  void SetUp() override {
    UiFixture::SetUp();
    Canvas& ui = canvas("UI");
    GameObject& back = fill(ui.gameObject(), "back");
    back.addComponent<Image>()->color = raster_test::kBlack;
    view_ = &element(ui, "view", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400}, {0, 0}});
    view_->addComponent<Image>()->color = raster_test::kBlue;
    scroll_ = view_->addComponent<ScrollRect>();
    mask_ = view_->addComponent<RectMask2D>();
    content_ = &element(*view_, "content", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {400, 1000}, {0, 0}});
    scroll_->content = Ref<GameObject>(content_);
    first_ = button(0, &firstClicks_);
    seventh_ = button(6, &seventhClicks_);
    step();
  }
  GameObject* button(int row, int* clicks) {
    GameObject& b =
        element(*content_, "row", {{0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {400, 100}, {0, -50.f - 100.f * row}});
    b.addComponent<Image>()->color = raster_test::kRed;
    b.addComponent<Button>()->onClick.connect([clicks] { ++*clicks; });
    return &b;
  }
  Vec2 screenOf(GameObject& g, Vec2 local = Vec2(0.f)) {
    Vec2 s;
    EXPECT_TRUE(UiSystem::current().localToScreen(*g.rectTransform(), local, s));
    return s;
  }
  // How far the list has been pushed up from its resting place.
  float scrolled() { return content_->rectTransform()->localPosition().y - 200; }
  // Presses at `from`, moves in `steps` frames to `to`, releases there.
  void drag(Vec2 from, Vec2 to, int steps = 5) {
    engine().input().touchDown(1, from);
    step();
    for (int i = 1; i <= steps; ++i) {
      engine().input().touchMove(1, from + (to - from) * (float(i) / float(steps)));
      step();
    }
    engine().input().touchUp(1, to);
    step();
  }
  // Screen pixels per canvas unit here.
  float unit() { return screenOf(*view_, {1, 0}).x - screenOf(*view_).x; }

  GameObject *view_ = nullptr, *content_ = nullptr, *first_ = nullptr, *seventh_ = nullptr;
  ScrollRect* scroll_ = nullptr;
  RectMask2D* mask_ = nullptr;
  int firstClicks_ = 0, seventhClicks_ = 0;
};

TEST_F(Scroll, ADragMovesTheListWithTheFingerAndClicksNothing) {
  scroll_->inertia = false;
  const Vec2 at = screenOf(*first_);
  drag(at, at + Vec2(0, 150 * unit()));
  EXPECT_NEAR(scrolled(), 150, 0.5f);
  EXPECT_EQ(firstClicks_, 0) << "the press that scrolled does not click";
  // Sideways movement does not move a vertical list.
  drag(at, at + Vec2(120 * unit(), 0));
  EXPECT_NEAR(scrolled(), 150, 0.5f);
  EXPECT_NEAR(content_->rectTransform()->localPosition().x, 0, 1e-3f);
}

TEST_F(Scroll, TheListStopsAtBothEnds) {
  scroll_->inertia = false;
  const Vec2 at = screenOf(*view_);
  struct Case {
    float by, expect;
    const char* what;
  } cases[] = {
      {-150, 0, "pulled down from the top"},
      {2000, 600, "pushed far past the bottom: the last row meets the view's bottom edge"},
      {-100, 500, "and back a little"},
  };
  for (const Case& c : cases) {
    drag(at, at + Vec2(0, c.by * unit()));
    EXPECT_NEAR(scrolled(), c.expect, 0.5f) << c.what;
  }
  // A position set by code beyond an end is brought back on the next frame.
  content_->rectTransform()->setLocalPosition({0, 5000, 0});
  step();
  EXPECT_NEAR(scrolled(), 600, 0.5f);
  // A list shorter than the view keeps its top on the view's top.
  content_->rectTransform()->setSizeDelta({400, 300});
  step();
  EXPECT_NEAR(scrolled(), 0, 0.5f);
}

TEST_F(Scroll, AFlickCoastsThenSlowsToAStopWithinTheEnds) {
  const Vec2 at = screenOf(*view_);
  drag(at, at + Vec2(0, 100 * unit()), 2);
  const float released = scrolled();
  EXPECT_GT(scroll_->velocity().y, 0);
  step();
  EXPECT_GT(scrolled(), released) << "it keeps moving after the finger leaves";
  for (int i = 0; i < 600 && scroll_->velocity().y != 0; ++i) step();
  EXPECT_EQ(scroll_->velocity().y, 0) << "it comes to rest";
  EXPECT_LE(scrolled(), 600.5f);
  // A press stops a coasting list where it is.
  content_->rectTransform()->setLocalPosition({0, 300, 0});
  drag(at, at + Vec2(0, 200 * unit()), 1);
  ASSERT_GT(scroll_->velocity().y, 0);
  engine().input().touchDown(1, at);
  step();
  EXPECT_EQ(scroll_->velocity().y, 0);
  const float held = scrolled();
  step();
  EXPECT_EQ(scrolled(), held);
  engine().input().touchUp(1, at);
  step();
}

TEST_F(Scroll, ATapThatBarelyMovesStillReachesTheButton) {
  const Vec2 at = screenOf(*first_);
  tap(at);
  EXPECT_EQ(firstClicks_, 1);
  // Less than the threshold of 10 units: still a tap, and the list stays.
  drag(at, at + Vec2(0, 6 * unit()));
  EXPECT_EQ(firstClicks_, 2);
  EXPECT_NEAR(scrolled(), 0, 1e-3f);
  // The mouse scrolls the same way.
  engine().input().mouseDown(0, at);
  step();
  engine().input().mouseMove(at + Vec2(0, 50 * unit()));
  step();
  engine().input().mouseUp(0, at + Vec2(0, 50 * unit()));
  step();
  EXPECT_EQ(firstClicks_, 2);
  EXPECT_GT(scrolled(), 40);
}

TEST_F(Scroll, ASliderInsideTheViewKeepsItsDrag) {
  GameObject& s = element(*content_, "slider", {{0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {400, 100}, {0, -150}});
  s.addComponent<Image>();
  auto* slider = s.addComponent<Slider>();
  slider->direction = SliderDirection::BottomToTop;
  step();
  const Vec2 at = screenOf(s);
  drag(at, at + Vec2(0, 40 * unit()));
  EXPECT_GT(slider->value(), 0.5f);
  EXPECT_NEAR(scrolled(), 0, 1e-3f);
}

TEST_F(Scroll, ChildrenOutsideTheMaskAreNeitherTappedNorDrawn) {
  scroll_->inertia = false;
  // The seventh row lies 200 units below the view: the tap lands on the
  // black background behind it.
  const Vec2 hidden = screenOf(*seventh_);
  tap(hidden);
  EXPECT_EQ(seventhClicks_, 0);
  raster::Image img = raster::SoftwareRasterizer().draw(drawn());
  EXPECT_EQ(raster_test::at(img, int(hidden.x), int(hidden.y)), raster_test::rgba(raster_test::kBlack));
  // The first row is drawn inside the view; rows below are cut at its edge.
  const Vec2 first = screenOf(*first_);
  EXPECT_EQ(raster_test::at(img, int(first.x), int(first.y)), raster_test::rgba(raster_test::kRed));
  const Vec2 below = screenOf(*view_, {0, -205});
  EXPECT_EQ(raster_test::at(img, int(below.x), int(below.y)), raster_test::rgba(raster_test::kBlack));

  // Scrolled into the view it is both.
  drag(screenOf(*view_), screenOf(*view_) + Vec2(0, 400 * unit()));
  ASSERT_NEAR(scrolled(), 400, 0.5f);
  const Vec2 shown = screenOf(*seventh_);
  tap(shown);
  EXPECT_EQ(seventhClicks_, 1);

  // Without the mask the hidden row is drawn beyond the view and taken.
  content_->rectTransform()->setLocalPosition({0, 200, 0});
  mask_->setEnabled(false);
  step();
  tap(hidden);
  EXPECT_EQ(seventhClicks_, 2);
  img = raster::SoftwareRasterizer().draw(drawn());
  EXPECT_EQ(raster_test::at(img, int(hidden.x), int(hidden.y)), raster_test::rgba(raster_test::kRed));
}

}  // namespace
