#include "platform/ui/horizontal_layout.hpp"

#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/core/template.hpp"
#include "tests/platform/ui/ui_fixture.hpp"

namespace {

using namespace plat;

class Rows : public ui_test::UiFixture {
 protected:
  // A 600-wide row holding buttons of the given widths, each placed off
  // the middle and anchored at the left as authored data might have them.
  HorizontalLayout& row(std::initializer_list<float> widths, float spacing) {
    Canvas& c = canvas("Canvas");
    GameObject& r = element(c, "Row", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {600.f, 100.f}, {0, -200}});
    r.setActive(false);
    auto* layout = r.addComponent<HorizontalLayout>();
    layout->spacing = spacing;
    for (float w : widths) element(r, "Button", {{0.f, 0.5f}, {0.f, 0.5f}, {0.f, 0.5f}, {w, 80.f}, {37.f, 12.f}});
    return *layout;
  }
  static float centreX(Transform* t) {
    auto* rt = t->gameObject().rectTransform();
    Rect r = rt->rect();
    return rt->localPosition().x + r.x + r.width * 0.5f;
  }
};

TEST_F(Rows, ActiveChildrenAreCentredSideBySideAndHiddenOnesLeaveNoGap) {
  HorizontalLayout& layout = row({200.f, 300.f}, 40.f);
  Transform& r = layout.transform();
  layout.gameObject().setActive(true);
  // 200 + 40 + 300 = 540 wide, centred: the first from -270 to -70.
  EXPECT_FLOAT_EQ(centreX(r.child(0)), -170.f);
  EXPECT_FLOAT_EQ(centreX(r.child(1)), 120.f);
  // Widths and heights stay; the vertical place is the child's own.
  EXPECT_FLOAT_EQ(r.child(1)->gameObject().rectTransform()->rect().width, 300.f);
  EXPECT_FLOAT_EQ(r.child(0)->gameObject().rectTransform()->anchoredPosition().y, 12.f);

  // One of the two hidden: the other moves to the middle by the next frame.
  r.child(1)->gameObject().setActive(false);
  step();
  EXPECT_FLOAT_EQ(centreX(r.child(0)), 0.f);
  r.child(1)->gameObject().setActive(true);
  r.child(0)->gameObject().setActive(false);
  step();
  EXPECT_FLOAT_EQ(centreX(r.child(1)), 0.f);
}

TEST_F(Rows, IsBuiltFromSceneData) {
  auto doc = std::make_shared<const nlohmann::json>(nlohmann::json::parse(R"({
    "name": "Row", "sizeDelta": [400, 100],
    "components": [{"type": "HorizontalLayout", "spacing": 10}],
    "children": [{"name": "A", "sizeDelta": [100, 50]}, {"name": "B", "sizeDelta": [100, 50]}]})"));
  Result<GameObject*> built = instantiate(Template{"Row", "test", doc});
  ASSERT_TRUE(built);
  Transform& r = (*built)->transform();
  EXPECT_FLOAT_EQ(centreX(r.child(0)), -55.f);
  EXPECT_FLOAT_EQ(centreX(r.child(1)), 55.f);
}

}  // namespace
