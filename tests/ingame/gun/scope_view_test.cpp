// The scopes' playable templates as the game loads them (the generated
// item files): each one's camera along the shot axis into the render target,
// its round view showing that target with the reticle at its centre, and its
// aim-time gauge wired for ScopeAimTime.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/transform_extension.hpp"
#include "ingame/gun/scope_aim_time.hpp"
#include "ingame/register_types.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/render/material.hpp"
#include "platform/render/render_system.hpp"
#include "platform/space/camera.hpp"
#include "platform/ui/image.hpp"
#include "tests/support/engine_fixture.hpp"

namespace tenring::testing {
namespace {

// The scopes of the catalogue with their playable template paths.
std::vector<std::pair<std::string, std::string>> catalogueScopes() {
  std::ifstream in(std::string(TENRING_ASSET_DIR) + "/catalogues/items.json");
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  std::vector<std::pair<std::string, std::string>> out;
  if (doc.is_discarded()) return out;
  for (const auto& [id, r] : doc["records"].items())
    if (r.value("itemType", "") == "Scope") out.emplace_back(id, r.value("playablePrefabPath", ""));
  return out;
}

// The paper card of the first stage: 0.62 m scaled 1.5 times, 7.7 m from
// the scope's eye at the aim (the target at z 10, the eye at 2.3).
constexpr float kCardWidth = 0.62f * 1.5f, kCardDistance = 7.68f;

class ScopeViews : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    registerInGameTypes();
  }
  // The scope's template dressed on a turned, shifted rig point.
  plat::GameObject* dress(const std::string& path) {
    plat::GameObject& point = engine().createObject("scopePoint");
    point.transform().setPosition({0.2f, 1.4f, 2.3f});
    point.transform().setEulerAngles({3, -0.4f, 0});
    return TransformExtension::FillObjectFromResource(point.transform(), path, false);
  }
};

TEST_F(ScopeViews, EachScopeDrawsItsMagnifiedViewWithTheReticleOnTheShotAxis) {
  const auto scopes = catalogueScopes();
  ASSERT_GE(scopes.size(), 7u);
  std::set<std::string> looks;
  float lastFov = 1e9f;
  for (const auto& [id, path] : scopes) {
    SCOPED_TRACE(id);
    plat::GameObject* scope = dress(path);
    ASSERT_NE(scope, nullptr);
    auto* time = scope->getComponent<ScopeAimTime>();
    ASSERT_NE(time, nullptr) << "on the root, where the outfit finds it";
    ASSERT_TRUE(time->gauge && time->fullGaugeBack && time->fullGaugePin && time->targetTrackingObj && time->infoTab &&
                time->aimView);
    plat::GameObject& view = *time->aimView;
    EXPECT_FALSE(view.activeSelf()) << "nothing shows before the aim";

    // One camera, inside the view, so that it draws only while aiming; it
    // looks along the mount's own axis (the rifle's turn is the shot's).
    std::vector<plat::Camera*> cams = scope->getComponentsInChildren<plat::Camera>(true);
    ASSERT_EQ(cams.size(), 1u);
    plat::Camera& cam = *cams[0];
    EXPECT_TRUE(cam.transform().isChildOf(view.transform()));
    EXPECT_EQ(cam.targetTexture, "scope");
    EXPECT_EQ(cam.targetWidth, cam.targetHeight) << "a square target for a round view";
    const plat::Vec3 f = cam.transform().forward(), want = scope->transform().forward();
    EXPECT_NEAR(glm::dot(f, want), 1.f, 1e-6f);
    EXPECT_GT(cam.nearClipPlane, 1.f) << "past the scope's own lens and the barrel";
    // The first stage's card fills about two thirds of the view; each better
    // scope magnifies a little more.
    const float card = 2 * std::atan(kCardWidth / 2 / kCardDistance) * 57.29578f;
    EXPECT_GT(card / cam.fieldOfView, 0.6f);
    EXPECT_LT(card / cam.fieldOfView, 0.9f);
    EXPECT_LE(cam.fieldOfView, lastFov);
    lastFov = cam.fieldOfView;

    // The picture shows that target, square, and the reticle's centre mark
    // sits on the picture's centre: the camera's forward axis.
    const plat::Image* picture = nullptr;
    const plat::GameObject* centre = nullptr;
    std::string look = std::to_string(cam.fieldOfView);
    for (plat::Image* img : view.getComponentsInChildren<plat::Image>(true)) {
      const auto& m = img->material;
      if (m && m->mainTexture() && m->mainTexture()->file.empty()) {
        EXPECT_EQ(m->mainTexture()->name(), cam.targetTexture);
        picture = img;
      }
      if (img->gameObject().name() == "Centre") centre = &img->gameObject();
      if (img->gameObject().transform().parent() &&
          img->gameObject().transform().parent()->gameObject().name() == "Reticle")
        look += img->gameObject().name() + std::to_string(img->color.r) + std::to_string(img->color.g);
    }
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(centre, nullptr);
    const plat::RectTransform& p = *picture->gameObject().rectTransform();
    EXPECT_EQ(p.sizeDelta().x, p.sizeDelta().y);
    EXPECT_GT(p.sizeDelta().x, 560.f) << "the view fills the middle of the screen";
    const plat::Vec3 a = p.position(), c = centre->rectTransform()->position();
    EXPECT_NEAR(a.x, c.x, 1e-3f);
    EXPECT_NEAR(a.y, c.y, 1e-3f);
    looks.insert(look);

    // Aiming shows the view and its camera draws into the target before the
    // screen's camera uses it.
    time->StartAim();
    EXPECT_TRUE(view.activeSelf());
    step();
    const plat::DrawList& list = plat::RenderSystem::current().drawList();
    bool drawn = false;
    for (const plat::CameraPass& pass : list.cameras) drawn = drawn || pass.target == "scope";
    EXPECT_TRUE(drawn);
    time->StopAim();
    EXPECT_FALSE(view.activeSelf());
    engine().destroy(*scope);
    step();
  }
  EXPECT_EQ(looks.size(), scopes.size()) << "each scope has its own magnification and reticle";
}

}  // namespace
}  // namespace tenring::testing
