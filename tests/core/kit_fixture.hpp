#pragma once
// A fresh engine with the foundation kit's components registered, on the
// scratch asset folder, and small helpers to make objects and templates.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/register_types.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/template.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace kit_testing {

inline plat::Template templateOf(const std::string& text) {
  auto doc = std::make_shared<const nlohmann::json>(nlohmann::json::parse(text));
  return plat::Template{doc->value("name", std::string("template")), "test template", doc};
}

class KitFixture : public tenring::testing::EngineFixture {
 protected:
  void SetUp() override {
    registerCoreKitTypes();
    EngineFixture::SetUp();
    useScratchAssets();
  }

  // A root object of the active scene; inactive ones get their components
  // before their hooks run.
  plat::GameObject& make(const std::string& name, bool active = true, plat::GameObject* parent = nullptr) {
    plat::GameObject& g = engine().createObject(name);
    if (parent) g.transform().setParent(&parent->transform(), false);
    g.setActive(active);
    return g;
  }
  // An object built from a description, as scene data builds it (so it can
  // serve as a template object).
  plat::GameObject& build(const std::string& text) {
    plat::Result<plat::GameObject*> g = plat::instantiate(templateOf(text));
    EXPECT_TRUE(g) << tenring::testing::messageOf(g);
    return **g;
  }
};

}  // namespace kit_testing
