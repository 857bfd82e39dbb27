// The shipped data that leads to the services panel: the bottom menu's
// services button names a screen that the main menu scene holds, closed,
// on its overlay layer, made from the panel's template.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/engine_fixture.hpp"

namespace {

using nlohmann::json;

class ServicesData : public tenring::testing::EngineFixture {
 protected:
  static json readJson(const std::string& relative) {
    return json::parse(tenring::testing::readFileText(repositoryAssetDir() / relative));
  }
};

const json* child(const json& parent, const std::string& name) {
  if (!parent.contains("children")) return nullptr;
  for (const json& c : parent["children"])
    if (c.value("name", "") == name) return &c;
  return nullptr;
}

// The argument of the services button's toggle, "" when there is none.
std::string servicesButtonTarget(const json& bottomMenu) {
  const json* button = child(bottomMenu["object"], "Services");
  if (!button) return {};
  for (const json& component : (*button)["components"])
    if (component.value("type", "") == "Button")
      for (const json& call : component["onClick"])
        if (call.value("method", "") == "ButtonAct_ToggleObject") return call.value("arg", "");
  return {};
}

TEST_F(ServicesData, TheBottomMenusButtonFindsTheClosedPanelOnTheOverlay) {
  const std::string target = servicesButtonTarget(readJson("templates/bottomMenu.json"));
  ASSERT_EQ(target, "playService");

  const json title = readJson("scenes/title.json");
  const json* canvas = nullptr;
  for (const json& o : title["objects"])
    if (o.value("name", "") == "Canvas") canvas = &o;
  ASSERT_NE(canvas, nullptr);
  const json* overlay = child(*canvas, "UIAnchorOver");
  ASSERT_NE(overlay, nullptr);
  const json* entry = child(*overlay, target);
  ASSERT_NE(entry, nullptr) << "no \"" << target << "\" on the overlay layer";
  EXPECT_EQ(entry->value("template", ""), "playService");
  EXPECT_FALSE(entry->value("active", true)) << "closed until the button opens it";

  const json panel = readJson("templates/playService.json");
  EXPECT_EQ(panel["object"].value("name", ""), target);
  EXPECT_EQ(panel["object"].value("tag", ""), "UIOverlap") << "the back key closes it";
}

}  // namespace
