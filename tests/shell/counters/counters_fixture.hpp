#pragma once
// The shell's engine with helpers for screen elements: texts, images and
// buttons on objects of their own, and a probe that counts how often its
// object was switched on (a restarted effect is switched off and on).
#include <memory>
#include <string>

#include "core/sprite_provider.hpp"
#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "tests/shell/shell_fixture.hpp"

namespace counters_testing {

class EnableProbe : public plat::Behaviour {
 public:
  int enables = 0;
  void onEnable() override { ++enables; }
};

class CountersFixture : public tenring::testing::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(startShell({}));
  }

  plat::GameObject& object(const std::string& name, bool active = true) {
    plat::GameObject& g = engine().createObject(name, true);
    g.setActive(active);
    return g;
  }
  plat::Text& text(const std::string& name) { return *object(name).addComponent<plat::Text>(); }
  plat::Image& image(const std::string& name) { return *object(name).addComponent<plat::Image>(); }
  // An effect object: inactive, with a probe.
  EnableProbe& effect(const std::string& name) { return *object(name, false).addComponent<EnableProbe>(); }
  // The scene's sprite provider holding plain sprites of the given pixel
  // sizes under their names.
  void sprites(std::initializer_list<std::pair<const char*, plat::Vec2>> list) {
    plat::GameObject& g = object("Sprites", false);
    auto* provider = g.addComponent<SpriteProvider>();
    g.setActive(true);
    for (const auto& [name, size] : list)
      provider->spriteStock[name] = plat::Sprite::create(nullptr, plat::Rect{0, 0, size.x, size.y});
  }
};

}  // namespace counters_testing
