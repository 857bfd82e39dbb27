// The resource cache, the resource catalogue and the scene providers of
// templates and images.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/prefab_provider.hpp"
#include "core/register_types.hpp"
#include "core/sprite_provider.hpp"
#include "core/tq_object.hpp"
#include "core/tq_resource_provider.hpp"
#include "core/tq_resources.hpp"
#include "platform/core/registry.hpp"
#include "platform/render/material.hpp"
#include "platform/render/sprite.hpp"
#include "tests/core/kit_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

using plat::GameObject;
using plat::TemplateAsset;
using plat::Texture;

// A 2 x 1 PNG picture header: enough for the engine to know its size.
const std::string kPng =
    std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x02\0\0\0\x01\x08\x06\0\0\0", 29) + std::string(16, '\0');

struct StartedWith : TqObject {
  std::string arg;
  using TqObject::Startup;
  void Startup(const plat::Value& a) override {
    if (const auto* s = std::get_if<std::string>(&a)) arg = *s;
    TqObject::Startup(a);
  }
};

void registerProbe() {
  registerCoreKitTypes();  // the probe derives from the kit's TqObject
  static const int key = 0;
  auto& reg = plat::TypeRegistry::instance();
  if (reg.once(&key)) reg.component<StartedWith, TqObject>("ProvidersStartedWith");
}

class ResourceCache : public kit_testing::KitFixture {
 protected:
  void SetUp() override {
    KitFixture::SetUp();
    writeAsset("resources/fx/spark.prefab.json", R"({"object": {"name": "spark"}})");
    writeAsset("resources/fx/smoke.prefab.json", R"({"object": {"name": "smoke"}})");
    writeAsset("resources/ui/flag.png", kPng);
  }
};

TEST_F(ResourceCache, LoadCachesByPathAndRemembersTheTag) {
  auto a = *TqResources::Load<TemplateAsset>("fx/spark", "battle");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->templ.root->value("name", ""), "spark");
  EXPECT_TRUE(TqResources::IsCached("fx/spark"));
  // A second load under another tag is served from the cache and does not
  // join that tag.
  EXPECT_EQ(*TqResources::Load<TemplateAsset>("fx/spark", "menu"), a);
  (void)TqResources::Load<TemplateAsset>("fx/smoke", "battle");
  ASSERT_NE(TqResources::TagSet("battle"), nullptr);
  EXPECT_EQ(*TqResources::TagSet("battle"), (std::vector<std::string>{"fx/spark", "fx/smoke"}));
  EXPECT_EQ(TqResources::TagSet("menu"), nullptr);
  (void)TqResources::Load<TemplateAsset>("fx/smoke");  // no tag: no list
  EXPECT_EQ(TqResources::TagSet(""), nullptr);
}

TEST_F(ResourceCache, AMissingResourceIsCachedAsNothingUntilUnloaded) {
  EXPECT_EQ(*TqResources::Load<TemplateAsset>("fx/late"), nullptr);
  EXPECT_TRUE(TqResources::IsCached("fx/late"));
  writeAsset("resources/fx/late.prefab.json", R"({"object": {"name": "late"}})");
  EXPECT_EQ(*TqResources::Load<TemplateAsset>("fx/late"), nullptr);  // not tried again
  TqResources::Unload("fx/late", false);
  EXPECT_NE(*TqResources::Load<TemplateAsset>("fx/late"), nullptr);
}

TEST_F(ResourceCache, LoadTemporaryCachesNothingAndTriesAgainEachTime) {
  EXPECT_EQ(*TqResources::LoadTemporary<TemplateAsset>("fx/late"), nullptr);
  EXPECT_FALSE(TqResources::IsCached("fx/late"));
  writeAsset("resources/fx/late.prefab.json", R"({"object": {"name": "late"}})");
  EXPECT_NE(*TqResources::LoadTemporary<TemplateAsset>("fx/late"), nullptr);
  EXPECT_FALSE(TqResources::IsCached("fx/late"));
  // Once cached by Load, the cached resource is what LoadTemporary gives.
  auto cached = *TqResources::Load<TemplateAsset>("fx/spark");
  EXPECT_EQ(*TqResources::LoadTemporary<TemplateAsset>("fx/spark"), cached);
}

TEST_F(ResourceCache, UnloadByPathAndByTag) {
  (void)TqResources::Load<TemplateAsset>("fx/spark", "battle");
  (void)TqResources::Load<TemplateAsset>("fx/smoke", "battle");
  TqResources::Unload("fx/spark", false);
  EXPECT_FALSE(TqResources::IsCached("fx/spark"));
  EXPECT_EQ(TqResources::TagSet("battle")->size(), 2u);          // still listed
  (void)TqResources::Load<TemplateAsset>("fx/spark", "battle");  // reloaded: listed again
  EXPECT_EQ(*TqResources::TagSet("battle"), (std::vector<std::string>{"fx/spark", "fx/smoke", "fx/spark"}));
  TqResources::Unload("fx/spark", true);
  EXPECT_EQ(*TqResources::TagSet("battle"), (std::vector<std::string>{"fx/smoke"}));

  TqResources::UnloadTagSet("battle");
  EXPECT_FALSE(TqResources::IsCached("fx/smoke"));
  ASSERT_NE(TqResources::TagSet("battle"), nullptr);  // the tag stays, empty
  EXPECT_TRUE(TqResources::TagSet("battle")->empty());
  (void)TqResources::Load<TemplateAsset>("fx/smoke", "battle");
  EXPECT_EQ(*TqResources::TagSet("battle"), (std::vector<std::string>{"fx/smoke"}));
}

TEST_F(ResourceCache, AResourceCachedAsOneKindIsAnErrorAsAnother) {
  ASSERT_NE(*TqResources::Load<Texture>("ui/flag"), nullptr);
  EXPECT_EQ(tenring::testing::messageOf(TqResources::Load<plat::Sprite>("ui/flag")),
            "resource 'ui/flag': cached as a texture, not loaded as a image");
  const std::string error = tenring::testing::messageOf(TqResources::LoadTemporary<TemplateAsset>("ui/flag"));
  EXPECT_NE(error.find("not loaded as a template"), std::string::npos) << error;
  // After unloading, the other kind loads.
  TqResources::Unload("ui/flag", false);
  auto sprite = *TqResources::Load<plat::Sprite>("ui/flag");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->pixelSize(), plat::Vec2(2, 1));
}

class Catalogue : public ResourceCache {
 protected:
  TqResourceProvider& provider(bool primary, std::vector<ResourceEntity> entries) {
    GameObject& g = make("resources", false);
    auto* p = g.addComponent<TqResourceProvider>();
    p->isPrimary = primary;
    p->resourcesList = std::move(entries);
    g.setActive(true);
    return *p;
  }
  static ResourceEntity entry(std::string name, std::string path, ResourceType type, std::string tag = {},
                              bool temporary = false) {
    ResourceEntity e;
    e.name = std::move(name);
    e.path = std::move(path);
    e.type = type;
    e.tag = std::move(tag);
    e.isTemporary = temporary;
    return e;
  }
};

TEST_F(Catalogue, TheFirstRegistrationOfANameWinsAndOnlyAPrimaryBecomesInstance) {
  TqResourceProvider& secondary = provider(false, {entry("effect", "fx/spark", ResourceType::prefab)});
  EXPECT_EQ(TqResourceProvider::Instance(), nullptr);
  EXPECT_TRUE(secondary.gameObject().destroyRequested());
  TqResourceProvider& primary = provider(
      true, {entry("effect", "fx/smoke", ResourceType::prefab), entry("flag", "ui/flag", ResourceType::texture)});
  EXPECT_EQ(TqResourceProvider::Instance(), &primary);
  EXPECT_EQ(TqResourceProvider::preparedList().size(), 2u);
  auto effect = *TqResourceProvider::Load<TemplateAsset>("effect");
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->templ.root->value("name", ""), "spark");
  EXPECT_EQ(TqResourceProvider::Load("unknown"), nullptr);
}

TEST_F(Catalogue, UntypedLoadFollowsTheEntryKind) {
  writeAsset("resources/ui/glove.mat.json", R"({"color": [1, 0, 0, 1]})");
  writeAsset("resources/sfx/pop.wav", "not a sound");
  provider(true, {entry("fx", "fx/spark", ResourceType::prefab), entry("img", "ui/flag", ResourceType::sprite),
                  entry("mat", "ui/glove", ResourceType::material), entry("snd", "sfx/pop", ResourceType::audioClip)});
  EXPECT_NE(std::dynamic_pointer_cast<TemplateAsset>(TqResourceProvider::Load("fx")), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<plat::Sprite>(TqResourceProvider::Load("img")), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<plat::Material>(TqResourceProvider::Load("mat")), nullptr);
  EXPECT_EQ(TqResourceProvider::Load("snd"), nullptr);  // sounds load only typed
  EXPECT_FALSE(TqResources::IsCached("sfx/pop"));
}

TEST_F(Catalogue, PreloadAndUnloadGoByExactTag) {
  provider(true, {entry("a", "fx/spark", ResourceType::prefab, "battle"),
                  entry("b", "fx/smoke", ResourceType::prefab, "battle2"),
                  entry("c", "ui/flag", ResourceType::texture, "battle", true)});
  TqResourceProvider::PreloadResources("");
  EXPECT_FALSE(TqResources::IsCached("fx/spark"));
  TqResourceProvider::PreloadResources("battle");
  EXPECT_TRUE(TqResources::IsCached("fx/spark"));
  EXPECT_FALSE(TqResources::IsCached("fx/smoke"));
  EXPECT_FALSE(TqResources::IsCached("ui/flag"));  // temporary: loaded, not kept
  EXPECT_EQ(*TqResources::TagSet("battle"), (std::vector<std::string>{"fx/spark"}));

  TqResourceProvider::Unload("a");
  EXPECT_FALSE(TqResources::IsCached("fx/spark"));
  EXPECT_TRUE(TqResources::TagSet("battle")->empty());
}

TEST_F(Catalogue, InstancePrefabByEntryName) {
  registerProbe();
  writeAsset("resources/ui/dialog.prefab.json",
             R"({"object": {"name": "dialog", "active": false, "components": [{"type": "ProvidersStartedWith"}]}})");
  provider(true, {entry("dialog", "ui/dialog", ResourceType::prefab)});
  GameObject& anchor = make("anchor");
  anchor.setTag("UIAnchorOver");

  GameObject* quiet = TqResourceProvider::InstancePrefab("dialog", {}, &anchor);
  ASSERT_NE(quiet, nullptr);
  EXPECT_FALSE(quiet->activeSelf());
  GameObject* started = TqResourceProvider::InstancePrefab("dialog", plat::Value(std::string("hello")), "UIAnchorOver");
  ASSERT_NE(started, nullptr);
  EXPECT_TRUE(started->activeSelf());
  EXPECT_EQ(started->getComponent<StartedWith>()->arg, "hello");
  EXPECT_EQ(started->transform().parent(), &anchor.transform());
  EXPECT_EQ(TqResourceProvider::InstancePrefab("nothing", {}, &anchor), nullptr);
}

class ScenePrefabs : public kit_testing::KitFixture {
 protected:
  void SetUp() override {
    registerProbe();
    KitFixture::SetUp();
  }
  PrefabProvider& provider(std::vector<GameObject*> templates) {
    GameObject& g = make("prefabs", false);
    auto* p = g.addComponent<PrefabProvider>();
    for (GameObject* t : templates) p->prefabObject.emplace_back(t);
    g.setActive(true);
    return *p;
  }
};

TEST_F(ScenePrefabs, LookupsByName) {
  GameObject& a = build(R"({"name": "coin", "active": false})");
  GameObject& b = build(R"({"name": "coin", "active": false})");
  GameObject& c = build(R"({"name": "star", "active": false})");
  for (GameObject* g : {&a, &b, &c}) g->setName(g == &c ? "star" : "coin");
  PrefabProvider& p = provider({&a, &b, &c});
  EXPECT_EQ(PrefabProvider::Instance(), &p);
  EXPECT_FALSE(p.gameObject().activeSelf());

  EXPECT_EQ(PrefabProvider::GetPrefabObject("coin"), &a);
  EXPECT_EQ(PrefabProvider::GetPrefabObjects("coin"), (std::vector<GameObject*>{&a, &b}));
  EXPECT_EQ(PrefabProvider::GetPrefabObject(""), nullptr);
  EXPECT_EQ(PrefabProvider::GetPrefabObject("moon"), nullptr);
  EXPECT_TRUE(PrefabProvider::GetPrefabObjects("moon").empty());

  provider({&c});  // a second provider gives way
  EXPECT_EQ(PrefabProvider::Instance(), &p);
}

TEST_F(ScenePrefabs, InstancePrefabStartsACopyOnlyWithAnArgument) {
  GameObject& templ = build(R"({"name": "popup", "active": false, "components": [{"type": "ProvidersStartedWith"}]})");
  templ.setName("popup");
  provider({&templ});
  GameObject& parent = make("canvas");
  parent.transform().setPosition({10, 0, 0});
  parent.setTag("UIBase");

  GameObject* asIs = PrefabProvider::InstancePrefab("popup", {}, &parent);
  ASSERT_NE(asIs, nullptr);
  EXPECT_FALSE(asIs->activeSelf());
  EXPECT_EQ(asIs->transform().parent(), &parent.transform());
  EXPECT_NEAR(asIs->transform().localPosition().x, 0.f, 1e-5f);

  GameObject* placed = PrefabProvider::InstancePrefab("popup", plat::Vec3(1, 2, 3), plat::math::euler({0, 0, 90}),
                                                      plat::Value(std::string("coin")), "UIBase");
  ASSERT_NE(placed, nullptr);
  EXPECT_TRUE(placed->activeSelf());
  EXPECT_EQ(placed->getComponent<StartedWith>()->arg, "coin");
  EXPECT_EQ(placed->transform().parent(), &parent.transform());
  EXPECT_NEAR(placed->transform().localPosition().y, 2.f, 1e-4f);
  EXPECT_NEAR(placed->transform().localEulerAngles().z, 90.f, 1e-3f);
  EXPECT_EQ(placed->transform().localScale(), plat::Vec3(1.f));

  GameObject* root = PrefabProvider::InstancePrefab(&templ, {}, nullptr);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->transform().parent(), nullptr);
  EXPECT_EQ(PrefabProvider::InstancePrefab("missing", plat::Value(std::string("x")), &parent), nullptr);
}

TEST_F(ScenePrefabs, SpriteProviderFindsImagesByNameIgnoringTheirFolder) {
  writeAsset("resources/flags/kr.png", kPng);
  writeAsset("resources/other/kr.png", kPng);
  EXPECT_EQ(SpriteProvider::GetSprite("kr"), nullptr);  // no provider yet

  GameObject& g = make("sprites", false);
  auto* p = g.addComponent<SpriteProvider>();
  auto first = plat::Sprite::load("flags/kr");
  auto later = plat::Sprite::load("other/kr");
  ASSERT_TRUE(first && later);
  p->preparedSprite = {first, later};
  g.setActive(true);
  EXPECT_FALSE(g.activeSelf());

  EXPECT_EQ(SpriteProvider::GetSprite("kr"), later);  // a later image of a name replaces the earlier
  EXPECT_EQ(SpriteProvider::GetSpriteIgnorePath("flags/kr"), later);
  EXPECT_EQ(SpriteProvider::GetSpriteIgnorePath("a/b/kr"), later);
  EXPECT_EQ(SpriteProvider::GetSprite("flags/kr"), nullptr);
  EXPECT_EQ(SpriteProvider::GetSprite("us"), nullptr);
}

TEST(SpriteReference, PathDropsTheProjectFolderAndTheExtension) {
  struct Case {
    const char* asset;
    const char* path;  // nullptr: none
  };
  const Case cases[] = {
      {"Assets/Resources/ui/star.png", "ui/star"},
      {"ui/star", "ui/star"},
      {"Assets/Resources/a.png/Assets/Resources/b.png", "a/b"},
      {"Assets/ResAssets/Resources/ources/x", "Assets/Resources/x"},  // one pass, as a text replace
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SSpritedNameVal ref;
    ref.spriteAssetPath = c.asset;
    ref.spriteName = "n";
    ref.val = 3;
    if (c.path) {
      ASSERT_TRUE(ref.Path()) << c.asset;
      EXPECT_EQ(*ref.Path(), c.path) << c.asset;
    } else {
      EXPECT_FALSE(ref.Path()) << c.asset;
    }
    SSpritedName plain = ref.GetSSpritedName();
    EXPECT_EQ(plain.spriteAssetPath, c.asset);
    EXPECT_EQ(plain.spriteName, "n");
  }
}

}  // namespace
