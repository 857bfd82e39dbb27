/*
 * Loads components from JSON templates instead of building them by code, then operates them by
 * method name. The main test writes one template holding a small tree, instantiates it and goes
 * through its children, checking first what loading alone has set up and then what a named call
 * changes. References between the objects are written as paths from the template's root, so they
 * have to be resolved before the components can work together. The second test covers the failing
 * path, where a wrong field value must stop the load with a message that tells where it is.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/template.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/value.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/shape_renderer.hpp"
#include "platform/ui/image.hpp"
#include "shell/visual/drawing.hpp"
#include "shell/visual/followers.hpp"
#include "shell/visual/gauges.hpp"
#include "shell/visual/one_purpose.hpp"
#include "tests/shell/visual/visual_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

using plat::GameObject;

// Digit d is a disc of d + 3 segments, so its triangle count tells it apart.
std::string digitMeshes() {
  // The list is plain JSON text, with a comma before each entry but the first. Digit 0 gets 3
  // segments and digit 9 gets 12.
  std::string out;
  for (int d = 0; d < 10; ++d)
    out += (d ? ", " : "") + std::string(R"({"shape": "disc", "segments": )") + std::to_string(d + 3) + "}";
  return "[" + out + "]";
}

// The text is not valid JSON until the DIGITS mark has been replaced by the mesh list. References
// come both as a bare path and as an object with a ref key, and the gauge names Spark before Spark
// is declared. For rend the path names an object, while the field works on that object's renderer.
const char* const kHud = R"({"object": {
  "name": "Hud", "rect": true,
  "children": [
    {"name": "Gauge", "rect": true, "components": [
      {"type": "Image", "fillAmount": 0.2},
      {"type": "TqGaugeLerpAnim", "speed": 6, "effectObject": {"ref": "Hud/Spark"}}]},
    {"name": "Spark"},
    {"name": "Marker", "position": [0, 2, 0], "rotation": [0, 30, 0], "components": [
      {"type": "TqFlipObject", "testAxis": "Y", "flipAxis": "Z", "offset": 1, "isGreater": true},
      {"type": "TqSiblingControl", "siblingIndex": 0, "immediatly": true}]},
    {"name": "Digits", "components": [
      {"type": "TqMeshNumberArray", "numberMeshs": DIGITS,
       "numberObject": ["Hud/Digits/D0", "Hud/Digits/D1"]}],
     "children": [{"name": "D0", "components": [{"type": "MeshFilter"}]},
                  {"name": "D1", "components": [{"type": "MeshFilter"}]}]},
    {"name": "Order", "components": [
      {"type": "ShapeRenderer"}, {"type": "RenderOrder", "orderNum": 3, "rend": "Hud/Order"}]},
    {"name": "Relay", "components": [{"type": "TqSendMessage", "target": "Hud/Order"}]},
    {"name": "Follower", "components": [{"type": "TqLinkPosition"}]}
  ]}})";

class VisualTemplateTest : public visual_testing::VisualFixture {
 protected:
  // Calls `method` on `c` by name, as scenes and state machines do.
  void call(plat::Component& c, const std::string& method, std::vector<plat::Value> args = {}) {
    // A failed assertion in here ends this helper alone; the calling test goes on to its next
    // line.
    ASSERT_NE(c.typeInfo(), nullptr);
    const plat::MethodInfo* m = c.typeInfo()->findMethod(method);
    ASSERT_NE(m, nullptr) << method;
    // The arguments go through the checked call, so a mismatch comes back as an error and fails
    // the test.
    ASSERT_OK(plat::invokeChecked(*m, &c, args));
  }
};

TEST_F(VisualTemplateTest, ATemplateOfTheseComponentsLoadsAndAnswersByName) {
  std::string text = kHud;
  // The search is case sensitive, so it passes over the names written Digits and finds the
  // six-letter mark.
  text.replace(text.find("DIGITS"), 6, digitMeshes());
  writeAsset("templates/visual_hud.json", text);
  plat::Result<plat::Template> t = plat::loadTemplateFile("visual_hud");
  ASSERT_OK(t);
  plat::Result<GameObject*> made = plat::instantiate(*t);
  ASSERT_OK(made);
  plat::Transform& hud = (*made)->transform();

  GameObject& gauge = hud.find("Gauge")->gameObject();
  auto* lerp = gauge.getComponent<TqGaugeLerpAnim>();
  ASSERT_NE(lerp, nullptr);
  // The template gives no image for the gauge, so the component must have taken the one on its own
  // object.
  EXPECT_EQ(lerp->gaugeImage.get(), gauge.getComponent<plat::Image>()) << "the own image";
  EXPECT_EQ(lerp->effectObject.get(), &hud.find("Spark")->gameObject());
  EXPECT_FALSE(lerp->effectObject->activeSelf()) << "hidden when the gauge was enabled";
  // The fill goes from 0.2 to 0.5 with no frame stepped, so this setter does not wait for the
  // animation set by speed.
  call(*lerp, "set_Val", {0.5f});
  EXPECT_FLOAT_EQ(gauge.getComponent<plat::Image>()->fillAmount, 0.5f);
  call(*lerp, "set_FillAmount", {0.25f});
  EXPECT_FLOAT_EQ(gauge.getComponent<plat::Image>()->fillAmount, 0.25f);

  // Placed first among the children at once, and flipped above height 1.
  GameObject& marker = hud.find("Marker")->gameObject();
  // Marker is third in the template, and this is read before any frame has run.
  EXPECT_EQ(marker.transform().siblingIndex(), 0);
  step();
  // Its height of 2 is above the offset of 1, so half a turn about z is added while the 30 degrees
  // about y from the template are kept.
  EXPECT_NEAR(plat::math::angle(marker.transform().rotation(), plat::math::euler({0, 30, 180})), 0, 0.01);

  auto* digits = hud.find("Digits")->gameObject().getComponent<TqMeshNumberArray>();
  ASSERT_EQ(digits->numberMeshs.size(), 10u);
  ASSERT_EQ(digits->numberObject.size(), 2u);
  call(*digits, "DisplayNumber", {int32_t{47}});
  // The 4 of 47 is a disc of 7 triangles and the 7 one of 10, so the counts prove which mesh each
  // slot was given.
  EXPECT_EQ(digits->numberObject[0]->mesh->triangleCount(), 4 + 3);
  EXPECT_EQ(digits->numberObject[1]->mesh->triangleCount(), 7 + 3);

  GameObject& order = hud.find("Order")->gameObject();
  auto* shape = order.getComponent<plat::ShapeRenderer>();
  // The order from the template has reached the renderer without any call.
  EXPECT_EQ(shape->sortingOrder(), 3);
  order.getComponent<RenderOrder>()->orderNum = 8;
  // This goes through two lookups by name: the test finds the relay's method, and the relay finds
  // UpdateOrder on its target.
  call(*hud.find("Relay")->gameObject().getComponent<TqSendMessage>(), "SendMessageToTarget",
       {std::string("UpdateOrder")});
  EXPECT_EQ(shape->sortingOrder(), 8);

  GameObject& follower = hud.find("Follower")->gameObject();
  marker.transform().setPosition({4, 5, 6});
  call(*follower.getComponent<TqLinkPosition>(), "set_AnchorObj", {plat::Ref<GameObject>(&marker)});
  step();
  EXPECT_EQ(follower.transform().position(), plat::Vec3(4, 5, 6));
  // An empty reference takes the anchor away. The marker is moved afterwards, so a follower still
  // tied to it would leave its place.
  call(*follower.getComponent<TqLinkPosition>(), "set_AnchorObj", {plat::Ref<GameObject>()});
  marker.transform().setPosition({0, 0, 0});
  step();
  EXPECT_EQ(follower.transform().position(), plat::Vec3(4, 5, 6)) << "no anchor: it stays";
}

TEST_F(VisualTemplateTest, ABadFieldStopsTheLoadWithItsPlaceNamed) {
  writeAsset("templates/bad_flip.json", R"({"object": {"name": "Root", "children": [
    {"name": "Marker", "components": [{"type": "TqFlipObject", "testAxis": "W"}]}]}})");
  plat::Result<plat::Template> t = plat::loadTemplateFile("bad_flip");
  // The error must come from loading the file, before any object is made from it.
  ASSERT_FALSE(t);
  const std::string message = t.error().message();
  // No other part listed here contains a capital W, so finding it means that the message quotes
  // the wrong value itself.
  for (const char* part : {"bad_flip.json", "Marker", "TqFlipObject", "testAxis", "W"})
    EXPECT_NE(message.find(part), std::string::npos) << part << " in: " << message;
}

}  // namespace
