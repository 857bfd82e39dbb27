#pragma once
// The shell's engine with helpers to build small object trees by code.
#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "tests/shell/shell_fixture.hpp"

namespace visual_testing {

class VisualFixture : public tenring::testing::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(startShell({}));
  }

  // An active object, a root of the active scene or a child of `parent`
  // placed at its parent's origin.
  plat::GameObject& make(const std::string& name, plat::GameObject* parent = nullptr, bool rect = false) {
    plat::GameObject& g = engine().createObject(name, rect);
    if (parent) g.transform().setParent(&parent->transform(), false);
    return g;
  }
};

}  // namespace visual_testing
