#pragma once
// A fresh engine on an 800x400 screen, with a helper to place objects.
#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/math/math.hpp"
#include "tests/support/engine_fixture.hpp"

namespace space_test {

inline void expectNear(plat::Vec3 got, plat::Vec3 want, float tol, const char* what = "") {
  EXPECT_NEAR(got.x, want.x, tol) << what;
  EXPECT_NEAR(got.y, want.y, tol) << what;
  EXPECT_NEAR(got.z, want.z, tol) << what;
}

class SpaceFixture : public tenring::testing::EngineFixture {
 protected:
  void configure(plat::EngineOptions& o) override {
    o.screenWidth = 800;
    o.screenHeight = 400;
    o.fixedDeltaTime = 0.02f;
  }

  plat::GameObject& place(const char* name, plat::Vec3 position, plat::Vec3 euler = plat::Vec3(0.f),
                          plat::Vec3 scale = plat::Vec3(1.f)) {
    plat::GameObject& g = engine().createObject(name);
    g.transform().setPosition(position);
    g.transform().setEulerAngles(euler);
    g.transform().setLocalScale(scale);
    return g;
  }
};

}  // namespace space_test
