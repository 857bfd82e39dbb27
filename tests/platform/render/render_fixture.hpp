#pragma once
// A fresh engine on scratch assets with the render and space types
// registered, and helpers to write pictures and place objects.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/math/math.hpp"
#include "platform/render/register_types.hpp"
#include "platform/render/render_system.hpp"
#include "tests/support/engine_fixture.hpp"

namespace render_test {

// The first bytes of a PNG picture, as far as the engine reads them.
inline std::string pngHeader(int width, int height) {
  std::string s("\x89PNG\r\n\x1a\n", 8);
  s += std::string("\0\0\0\x0d", 4);
  s += "IHDR";
  for (int v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
  s += std::string("\x08\x06\0\0\0", 5);
  return s;
}

inline bool sameColor(plat::Color a, plat::Color b, float tol = 1e-3f) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
         std::abs(a.a - b.a) <= tol;
}

class RenderFixture : public tenring::testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    plat::registerRenderTypes();
    useScratchAssets();
    plat::RenderSystem::install();
  }

  plat::GameObject& place(const char* name, plat::Vec3 position, int layer = 0) {
    plat::GameObject& g = engine().createObject(name);
    g.transform().setPosition(position);
    g.setLayer(layer);
    return g;
  }

  const plat::DrawList& drawn() { return plat::RenderSystem::current().drawList(); }
};

}  // namespace render_test
