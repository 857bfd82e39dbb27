/*
 * Drives touches and the mouse in screen pixels through the engine's input and checks which
 * element or collider answers. A press goes to the topmost graphic that catches rays; from there
 * it reaches a button, trigger or slider, and the graphic keeps it from a collider behind. Where a
 * gesture is spelled out, a step() follows the press, the move and the release, so they arrive in
 * separate frames. SetUp() makes a fresh button for a test, and its click count then builds up
 * through that test.
 */
#include <gtest/gtest.h>

#include "platform/space/camera.hpp"
#include "platform/space/colliders.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/pointer_trigger.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "tests/platform/ui/ui_fixture.hpp"

namespace {

using namespace plat;
using ui_test::Layout;

// A 1360 x 768 screen: the canvas is 2408 x 1360 units at 768 / 1360 pixels
// per unit. A 400 x 200 button sits at the centre, pixel (680, 384).
class Pointer : public ui_test::UiFixture {
 protected:
  // A landscape window: the portrait canvas keeps its height.
  void configure(plat::EngineOptions& o) override {
    o.screenWidth = 1360;
    o.screenHeight = 768;
  }
  void SetUp() override {
    UiFixture::SetUp();
    ui_ = &canvas("UI");
    GameObject& b = element(*ui_, "button", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200}, {0, 0}});
    b.addComponent<Image>();
    button_ = b.addComponent<Button>();
    button_->onClick.connect([this] { ++clicks_; });
    step();
  }
  // Half transparent, yet it catches rays like an opaque image. Added as the last child of its
  // parent, it is drawn after the siblings already there.
  GameObject& dimmer(GameObject& parent) {
    GameObject& d = fill(parent, "dimmer");
    auto* img = d.addComponent<Image>();
    img->color = {0, 0, 0, 0.5f};
    return d;
  }
  const Vec2 kCentre{680, 384};
  Canvas* ui_ = nullptr;
  Button* button_ = nullptr;
  int clicks_ = 0;
};

TEST_F(Pointer, APressAndReleaseOnTheButtonClicksIt) {
  tap(kCentre);
  EXPECT_EQ(clicks_, 1);
  tap({10, 10});
  EXPECT_EQ(clicks_, 1) << "beside the button";
  // The button spans 400 x 200 units: 225.9 x 112.9 pixels.
  tap(kCentre + Vec2(110, 55));
  EXPECT_EQ(clicks_, 2) << "just inside its corner";
  // Half the button's width is 112.9 pixels, so 116 misses; the 110 and 55 above lie within 112.9
  // and 56.5.
  tap(kCentre + Vec2(116, 0));
  EXPECT_EQ(clicks_, 2) << "just outside its edge";

  // A click needs the release over the button as well as the press, so dragging off cancels it.
  engine().input().touchDown(1, kCentre);
  step();
  engine().input().touchMove(1, {10, 10});
  step();
  engine().input().touchUp(1, {10, 10});
  step();
  EXPECT_EQ(clicks_, 2) << "released away from the button";

  button_->setInteractable(false);
  tap(kCentre);
  EXPECT_EQ(clicks_, 2) << "not interactable";
  button_->setInteractable(true);

  engine().input().mouseDown(0, kCentre);
  step();
  engine().input().mouseUp(0, kCentre);
  step();
  EXPECT_EQ(clicks_, 3) << "the mouse stands in for the finger";
}

TEST_F(Pointer, AModalElementOnTopStopsTheTouch) {
  GameObject& d = dimmer(ui_->gameObject());
  tap(kCentre);
  EXPECT_EQ(clicks_, 0) << "the dimmer drawn after the button covers it";
  // The image has no handler of its own; being hit first is enough to stop the tap.
  EXPECT_EQ(UiSystem::current().raycast(kCentre), d.getComponent<Image>());

  d.getComponent<Image>()->raycastTarget = false;
  tap(kCentre);
  EXPECT_EQ(clicks_, 1) << "a dimmer that catches nothing lets it through";
  d.getComponent<Image>()->raycastTarget = true;

  d.transform().setAsFirstSibling();
  tap(kCentre);
  EXPECT_EQ(clicks_, 2) << "beneath the button, the dimmer is no obstacle";

  d.setActive(false);
  // The order between canvases decides who is on top: at 10 the dialog covers the button's canvas,
  // at -10 it lies beneath, with no change to its objects.
  Canvas& dialog = canvas("dialog", 10);
  GameObject& top = dimmer(dialog.gameObject());
  tap(kCentre);
  EXPECT_EQ(clicks_, 2) << "a canvas of higher order lies over the button";
  dialog.sortingOrder = -10;
  tap(kCentre);
  EXPECT_EQ(clicks_, 3) << "and one of lower order beneath it";

  // A label inside the button catches the press for the button.
  dialog.gameObject().setActive(false);
  (void)top;
  // The text is now the topmost graphic. Having no click handler, it leaves the press to its
  // parent button; the dimmer had no button above it.
  element(button_->gameObject(), "label").addComponent<Text>()->text = "Start";
  tap(kCentre);
  EXPECT_EQ(clicks_, 4);
}

TEST_F(Pointer, TriggersSeePressAndReleaseAndSlidersFollowTheDrag) {
  GameObject& tipObject = element(*ui_, "tip", {{0, 0}, {0, 0}, {0, 0}, {200, 200}, {0, 0}});
  tipObject.addComponent<Image>();
  auto* tip = tipObject.addComponent<PointerTrigger>();
  std::vector<std::string> log;
  tip->onPointerDown.connect([&] { log.push_back("down"); });
  tip->onPointerUp.connect([&] { log.push_back("up"); });
  engine().input().touchDown(2, {20, 20});
  step();
  EXPECT_EQ(log, (std::vector<std::string>{"down"}));
  // The tip is 200 units, or 112.9 pixels, on a side from the lower-left corner, so (600, 600) is
  // well outside. The pressed element keeps the touch until its release.
  engine().input().touchMove(2, {600, 600});
  step();
  engine().input().touchUp(2, {600, 600});
  step();
  EXPECT_EQ(log, (std::vector<std::string>{"down", "up"})) << "released anywhere, the pressed element hears it";

  // A slider 800 units wide along the top: 451.8 pixels from x 454.1.
  GameObject& s = element(*ui_, "slider", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {800, 100}, {0, 0}});
  s.addComponent<Image>();
  auto* slider = s.addComponent<Slider>();
  slider->maxValue = 100;
  slider->wholeNumbers = true;
  GameObject& fillArea = fill(s, "fill");
  fillArea.getComponent<RectTransform>();
  slider->fillRect = &fillArea;
  std::vector<float> seen;
  slider->onValueChanged.connect([&](float v) { seen.push_back(v); });
  // One unit is 0.565 pixels. The left edge is 680 - 225.9 = 454.1, and y is the middle of the
  // 100-unit height, 28.2 pixels below the top.
  const float unit = 768.f / 1360.f, left = 680 - 400 * unit, y = 768 - 50 * unit;
  engine().input().touchDown(3, {left + 200 * unit, y});
  step();
  EXPECT_FLOAT_EQ(slider->value(), 25.f);
  engine().input().touchMove(3, {left + 600 * unit, y});
  step();
  EXPECT_FLOAT_EQ(slider->value(), 75.f);
  // This is 1200 units beyond the right end: the value is held at 100, and releasing at the same
  // point adds no further notice.
  engine().input().touchMove(3, {left + 2000 * unit, y});
  step();
  engine().input().touchUp(3, {left + 2000 * unit, y});
  step();
  EXPECT_EQ(seen, (std::vector<float>{25, 75, 100}));
  EXPECT_FLOAT_EQ(fillArea.rectTransform()->anchorMax().x, 1.f);
}

class TapCounter : public Behaviour {
 public:
  int taps = 0;
  void onPointerDown() override { ++taps; }
};

TEST_F(Pointer, UiOverAColliderKeepsTheTapFromIt) {
  GameObject& cam = engine().createObject("cam");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 0, -10});
  cam.addComponent<Camera>();
  GameObject& target = engine().createObject("target");
  target.addComponent<SphereCollider>()->radius = 3;
  auto* counter = target.addComponent<TapCounter>();
  // 200 pixels left of the centre is past the button's half width of 112.9. The centre itself lies
  // on both, so the tap there shows which of them wins.
  const Vec2 beside{680 - 200, 384};  // on the sphere, off the button
  tap(beside);
  EXPECT_EQ(counter->taps, 1);
  tap(kCentre);
  EXPECT_EQ(counter->taps, 1) << "the button takes the press";
  EXPECT_EQ(clicks_, 1);
  GameObject& d = dimmer(ui_->gameObject());
  tap(beside);
  EXPECT_EQ(counter->taps, 1) << "the dimmer takes it";
  d.getComponent<Image>()->raycastTarget = false;
  tap(beside);
  EXPECT_EQ(counter->taps, 2);
}

}  // namespace

namespace {

// Where an element lies on the screen, for code that presses it (a scripted
// player): the reverse of screenToLocal, on a landscape screen where the
// canvas is scaled and offset, for an element under a moved, scaled parent.
TEST_F(Pointer, AnElementsLocalPointsMapToTheScreenPointsThatPressIt) {
  // The panel hangs from the lower-right corner at (-400, 300) and doubles its child, whose offset
  // of (30, -20) becomes (60, -40) canvas units: 340 from the right edge and 260 up.
  GameObject& panel = element(*ui_, "panel", {{1, 0}, {1, 0}, {0.5f, 0.5f}, {300, 300}, {-400, 300}});
  panel.transform().setLocalScale({2, 2, 1});
  GameObject& small = element(panel, "small", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {60, 40}, {30, -20}});
  small.addComponent<Image>();
  auto* other = small.addComponent<Button>();
  int smallClicks = 0;
  other->onClick.connect([&] { ++smallClicks; });
  step();
  UiSystem& ui = UiSystem::current();
  Vec2 centre{0.f}, corner{0.f};
  ASSERT_TRUE(ui.localToScreen(*small.rectTransform(), {0, 0}, centre));
  // The child is 60 x 40 about a pivot in its middle, so (30, 20) is its upper-right corner, 60
  // and 40 canvas units away once doubled.
  ASSERT_TRUE(ui.localToScreen(*small.rectTransform(), {30, 20}, corner));
  // The canvas has 768 / 1360 pixels a unit; the panel doubles its child.
  const float k = 768.f / 1360.f;
  EXPECT_NEAR(corner.x - centre.x, 60 * k, 0.01f);
  EXPECT_NEAR(corner.y - centre.y, 40 * k, 0.01f);
  // Right edge at 1360 px, panel 400 units to the left, child 60 units further right.
  EXPECT_NEAR(centre.x, 1360 - (400 - 60) * k, 0.01f);
  EXPECT_NEAR(centre.y, (300 - 40) * k, 0.01f);
  Vec2 back{0.f};
  ASSERT_TRUE(ui.screenToLocal(*small.rectTransform(), centre, back));
  EXPECT_NEAR(back.x, 0, 1e-3f);
  EXPECT_NEAR(back.y, 0, 1e-3f);
  tap(centre);
  EXPECT_EQ(smallClicks, 1);
  EXPECT_EQ(clicks_, 0);

  GameObject& loose = engine().createObject("loose", true);
  Vec2 unused{0.f};
  EXPECT_FALSE(ui.localToScreen(*loose.rectTransform(), {0, 0}, unused)) << "under no canvas";
}

}  // namespace
