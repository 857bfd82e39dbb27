#pragma once
// The shell's engine for the animation components, with helpers to make
// objects whose components get their settings before their hooks run, and
// objects described as scene data (which can serve as template objects).
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/template.hpp"
#include "tests/shell/shell_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace anim_testing {

class AnimFixture : public tenring::testing::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(startShell({"pop"}));
  }

  // An inactive object (a screen rectangle with `rect`), under `parent` when
  // given; switch it on with setActive once its components are set.
  plat::GameObject& make(const std::string& name, plat::GameObject* parent = nullptr, bool rect = false) {
    plat::GameObject& g = engine().createObject(name, rect);
    if (parent) g.transform().setParent(&parent->transform(), false);
    g.setActive(false);
    return g;
  }
  // An object built from a description, as scene data builds it.
  plat::GameObject& build(const std::string& text) {
    auto doc = std::make_shared<const nlohmann::json>(nlohmann::json::parse(text));
    plat::Template t{doc->value("name", std::string("template")), "test template", doc};
    plat::Result<plat::GameObject*> g = plat::instantiate(t);
    EXPECT_TRUE(g) << tenring::testing::messageOf(g);
    return **g;
  }
  // Pauses or resumes the game as the main controller does: by the time scale.
  void pause(bool paused) { engine().setTimeScale(paused ? 0.f : 1.f); }
};

}  // namespace anim_testing
