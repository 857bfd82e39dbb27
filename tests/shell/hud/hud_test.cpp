// The bonus shot's marker and the score pop-up from their shipped
// templates: each form of Init, the marker's tabs, and each one going away
// after its time (the pop-up back to its pool, ready to be used again).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/pool_utility.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/template.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "shell/hud/bonus_hit_message_ui.hpp"
#include "shell/hud/point_pop_ui.hpp"
#include "shell/widgets/tq_tab.hpp"
#include "tests/shell/shell_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

using plat::GameObject;
using plat::Vec3;

class HudTest : public tenring::testing::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    for (const char* t :
         {"templates/bonusHitMessage.json", "templates/pointPop.json", "clips/hud/mark-pop.clip.json",
          "clips/hud/mark-pop.controller.json", "clips/hud/point-pop.clip.json", "clips/hud/point-pop.controller.json"})
      ASSERT_NO_FATAL_FAILURE(copyRepositoryAsset(t));
    writeAsset("scenes/hud.json", R"({"objects": [
      {"name": "Canvas", "rect": true, "components": [{"type": "Canvas"}], "children": [
        {"name": "UIAnchor", "tag": "UIAnchor", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]}]})");
    writeSceneList({"hud"});
    ASSERT_NO_FATAL_FAILURE(startShell({}));
    ASSERT_OK(engine().scenes().loadImmediately("hud"));
    layer_ = engine().findWithTag("UIAnchor");
    ASSERT_NE(layer_, nullptr);
  }

  plat::Template shipped(const std::string& name) {
    plat::Result<plat::Template> t = plat::loadTemplateFile(name);
    EXPECT_TRUE(t) << tenring::testing::messageOf(t);
    return t ? *t : plat::Template{};
  }
  GameObject& instance(const std::string& name) {
    plat::Result<GameObject*> g = plat::instantiate(shipped(name), &layer_->transform());
    EXPECT_TRUE(g) << tenring::testing::messageOf(g);
    return **g;
  }
  // One template, as the game's provider holds it, so that the pool knows
  // its copies again.
  GameObject& spawnPop() {
    if (!pointPop_.root) pointPop_ = shipped("pointPop");
    GameObject* g = PoolUtility::Spawn("ui", pointPop_, layer_);
    EXPECT_NE(g, nullptr);
    return *g;
  }
  static GameObject& child(const GameObject& root, const std::string& path) {
    plat::Transform* t = root.transform().find(path);
    EXPECT_NE(t, nullptr) << path;
    return t->gameObject();
  }
  static std::vector<std::string> texts(const PointPopUI& pop) {
    std::vector<std::string> out;
    for (const auto& t : pop.scoreText) out.push_back(t ? t->text : "(none)");
    return out;
  }

  GameObject* layer_ = nullptr;
  plat::Template pointPop_;

 private:
  void copyRepositoryAsset(const std::string& relativePath) {
    const std::filesystem::path from = repositoryAssetDir() / relativePath;
    ASSERT_TRUE(std::filesystem::exists(from)) << from;
    std::ifstream in(from, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    writeAsset(relativePath, s.str());
  }
};

void expectVec(Vec3 actual, Vec3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

// Every form of Init on the shipped pop-up, one after another on the same
// copy: each score text (the number and its shadow) shows the same text,
// and only the text form with an index in range moves the anchor.
TEST_F(HudTest, EachFormOfPointPopInitShowsItsTextOnEveryScoreText) {
  PointPopUI* pop = spawnPop().getComponent<PointPopUI>();
  ASSERT_NE(pop, nullptr);
  ASSERT_EQ(pop->scoreText.size(), 2u);
  ASSERT_EQ(pop->localPos.size(), 3u);
  ASSERT_NE(pop->anchor.get(), nullptr);
  plat::Transform& anchor = *pop->anchor;
  struct Case {
    const char* name;
    std::function<void(PointPopUI&)> init;
    std::string text;
    Vec3 anchorAt;
  } cases[] = {
      {"ring score with a smaller decimal",
       [](PointPopUI& p) { p.Init(10.4f, 150); },
       "10<size=150>.4</size>",
       {0, 0, 0}},
      {"plain ring score", [](PointPopUI& p) { p.Init(10.4f, 0); }, "10.4", {0, 0, 0}},
      {"a half goes down to the even digit", [](PointPopUI& p) { p.Init(9.25f, 0); }, "9.2", {0, 0, 0}},
      {"a half goes up to the even digit", [](PointPopUI& p) { p.Init(10.75f, 0); }, "10.8", {0, 0, 0}},
      {"zero", [](PointPopUI& p) { p.Init(0.f, 120); }, "0<size=120>.0</size>", {0, 0, 0}},
      {"whole number", [](PointPopUI& p) { p.Init(int32_t{1234}); }, "1234", {0, 0, 0}},
      {"text at position 1", [](PointPopUI& p) { p.Init(std::string("MISS"), 1); }, "MISS", {-200, 0, 0}},
      {"text without a position", [](PointPopUI& p) { p.Init(std::string("x2"), -1); }, "x2", {-200, 0, 0}},
      {"text at position 2", [](PointPopUI& p) { p.Init(std::string("+1"), 2); }, "+1", {200, 0, 0}},
      {"text past the positions", [](PointPopUI& p) { p.Init(std::string("?"), 3); }, "?", {200, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.init(*pop);
    EXPECT_EQ(texts(*pop), (std::vector<std::string>{c.text, c.text}));
    expectVec(anchor.localPosition(), c.anchorAt, "anchor");
  }
}

// The pop-up from the pool: big and readable while it rises, faded out at
// the end, and back in the pool after one second; a second spawn reuses
// the copy and runs the whole second again.
TEST_F(HudTest, ThePointPopRisesFadesAndReturnsToItsPoolAfterOneSecond) {
  GameObject& first = spawnPop();
  plat::Ref<GameObject> ref(&first);
  first.getComponent<PointPopUI>()->Init(10.4f, 150);
  plat::Text& score = *child(first, "Anchor/Rise/Score").getComponent<plat::Text>();
  const plat::Transform& rise = child(first, "Anchor/Rise").transform();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first spawn" : "second spawn");
    step();
    EXPECT_TRUE(PoolUtility::IsSpawned("ui", first));
    EXPECT_EQ(score.text, "10<size=150>.4</size>");
    stepSeconds(0.3f);
    const float earlyY = rise.localPosition().y;
    EXPECT_GT(score.color.a, 0.99f) << "opaque while it rises";
    EXPECT_GT(score.shownFontSize() * rise.localScale().y, 100.f) << "big enough to read";
    stepSeconds(0.55f);
    EXPECT_GT(rise.localPosition().y, earlyY + 50.f) << "it rises";
    EXPECT_LT(score.color.a, 0.6f) << "fading at the end";
    EXPECT_TRUE(first.activeSelf());
    stepSeconds(0.2f);
    EXPECT_FALSE(PoolUtility::IsSpawned("ui", first)) << "back in the pool";
    EXPECT_FALSE(first.activeSelf());
    if (round == 0) {
      GameObject& again = spawnPop();
      ASSERT_EQ(&again, &first) << "the pool reuses its copy";
    }
  }
  EXPECT_TRUE(ref) << "kept by the pool, not destroyed";
}

// The marker of a hit and of a miss: placed where the shot was, showing
// tab 0 or tab 1 of its mark, and gone 0.6 s later.
TEST_F(HudTest, TheBonusMarkShowsHitOrMissWhereTheShotWasThenGoes) {
  struct Case {
    bool hit;
    Vec3 at;
  } cases[] = {{true, {120, -80, 0}}, {false, {-40, 300, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hit ? "hit" : "miss");
    GameObject& mark = instance("bonusHitMessage");
    plat::Ref<GameObject> ref(&mark);
    BonusHitMessageUI* ui = mark.getComponent<BonusHitMessageUI>();
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->markTab.size(), 1u);
    ui->Init(c.hit, c.at.x, c.at.y, c.at.z);
    expectVec(mark.transform().localPosition(), c.at, "placed at the shot");
    const GameObject& hit = child(mark, "Mark/Hit");
    const GameObject& miss = child(mark, "Mark/Miss");
    EXPECT_EQ(hit.activeSelf(), c.hit);
    EXPECT_EQ(miss.activeSelf(), !c.hit);
    EXPECT_EQ(ui->markTab[0]->GetCurrentTab(), c.hit ? 0 : 1);
    EXPECT_NE((c.hit ? hit : miss).getComponent<plat::Image>()->sprite, nullptr) << "the generated mark";
    stepSeconds(0.5f);
    EXPECT_TRUE(ref);
    EXPECT_EQ(hit.activeSelf(), c.hit) << "the tab holds";
    stepSeconds(0.2f);
    EXPECT_FALSE(ref) << "destroyed after 0.6 s";
  }
}

// The shipped gallery scene of these pieces: the cost dialog with its
// price, and the markers and the pop-up coming back while it runs.
TEST_F(HudTest, TheGallerySceneShowsTheMarksThePopAndThePricedDialog) {
  options().assetDir = repositoryAssetDir();
  restartEngine();
  ASSERT_OK(engine().scenes().loadImmediately("hud"));
  stepSeconds(1.f);
  GameObject* over = engine().findWithTag("UIAnchorOver");
  ASSERT_NE(over, nullptr);
  int hits = 0, misses = 0, pops = 0;
  for (plat::Transform* c : over->transform().children()) {
    const GameObject& g = c->gameObject();
    if (!g.activeSelf() || g.destroyRequested()) continue;
    if (g.getComponent<BonusHitMessageUI>()) (child(g, "Mark/Hit").activeSelf() ? hits : misses) += 1;
    if (auto* pop = g.getComponent<PointPopUI>()) {
      ++pops;
      EXPECT_EQ(texts(*pop)[1], "10<size=150>.4</size>");
    }
  }
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(misses, 1);
  EXPECT_GE(pops, 1);
  GameObject* layer = engine().findWithTag("UIAnchor");
  ASSERT_NE(layer, nullptr);
  ASSERT_EQ(layer->transform().childCount(), 1);
  const GameObject& dialog = layer->transform().children()[0]->gameObject();
  EXPECT_EQ(child(dialog, "Panel/Price/Amount").getComponent<plat::Text>()->text, "1500");
}

}  // namespace
