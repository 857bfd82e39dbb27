#include "platform/render/material.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/render/shape_renderer.hpp"
#include "platform/space/camera.hpp"
#include "tests/platform/render/render_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

using namespace plat;
using render_test::sameColor;

class Materials : public render_test::RenderFixture {};

TEST_F(Materials, ARenderersOwnMaterialLeavesTheSharedOneAlone) {
  auto shared = std::make_shared<Material>(Shader::find("Unlit"));
  shared->setName("glove");
  shared->setColor("_Color", {1, 0, 0, 1});
  auto* a = place("a", {0, 0, 0}).addComponent<ShapeRenderer>();
  auto* b = place("b", {0, 0, 0}).addComponent<ShapeRenderer>();
  a->setSharedMaterial(shared);
  b->setSharedMaterial(shared);

  Material& own = a->material();
  own.setColor("_Color", {0, 0, 1, 1});
  own.setTextureOffset("_MainTex", {0.25f, 0});

  EXPECT_TRUE(sameColor(shared->color("_Color"), {1, 0, 0, 1}));
  EXPECT_EQ(shared->textureOffset("_MainTex"), Vec2(0.f));
  EXPECT_EQ(b->sharedMaterial(), shared);
  EXPECT_NE(a->sharedMaterial(), shared) << "the copy takes the renderer's first slot";
  EXPECT_EQ(a->sharedMaterial().get(), &own);
  EXPECT_EQ(&a->material(), &own) << "later calls give the same copy";
  EXPECT_EQ(own.shader(), shared->shader());
  EXPECT_EQ(own.name(), "glove (Instance)");

  // Replacing the slot ends the copy; the next call copies the new material.
  auto other = std::make_shared<Material>();
  other->setColor("_Color", {0, 1, 0, 1});
  a->setSharedMaterial(other);
  Material& second = a->material();
  EXPECT_NE(&second, &own);
  EXPECT_NE(&second, other.get());
  EXPECT_TRUE(sameColor(second.color("_Color"), {0, 1, 0, 1}));
}

TEST_F(Materials, ARendererWithoutMaterialGetsANewStandardOne) {
  auto* r = place("r", {0, 0, 0}).addComponent<ShapeRenderer>();
  EXPECT_EQ(r->sharedMaterial(), nullptr);
  Material& m = r->material();
  EXPECT_EQ(m.shader()->name(), "Standard");
  EXPECT_EQ(r->sharedMaterials().size(), 1u);
}

TEST_F(Materials, TheDrawListTintsWithTheOwnMaterial) {
  GameObject& cam = place("cam", {0, 0, -10});
  cam.addComponent<Camera>();
  auto shared = std::make_shared<Material>(Shader::find("Sprite"));
  shared->setColor("_Color", {1, 1, 1, 0.5f});
  auto* a = place("a", {0, 0, 0}).addComponent<ShapeRenderer>();
  a->color = {1, 0, 0, 1};
  a->setSharedMaterial(shared);
  a->material().setFloat("_Fill", 0.25f);
  a->material().setTextureScale("_MainTex", {2, 1});
  step();
  ASSERT_EQ(drawn().items.size(), 1u);
  const DrawMaterial& m = drawn().items[0].material;
  EXPECT_TRUE(sameColor(m.color, {1, 0, 0, 0.5f}));
  EXPECT_EQ(m.shader, ShaderKind::Sprite);
  EXPECT_FLOAT_EQ(m.fill, 0.25f);
  EXPECT_EQ(m.uvScale, Vec2(2, 1));
  EXPECT_EQ(m.material, &a->material());
}

TEST(MaterialProperties, UnsetPropertiesHaveTheirDefaults) {
  Material m;
  EXPECT_TRUE(sameColor(m.color("_Color"), {1, 1, 1, 1}));
  EXPECT_FLOAT_EQ(m.getFloat("_Fill"), 1.f);
  EXPECT_FLOAT_EQ(m.getFloat("_Rotation"), 0.f);
  EXPECT_EQ(m.textureScale("_MainTex"), Vec2(1.f));
  EXPECT_EQ(m.textureOffset("_Other"), Vec2(0.f));
  EXPECT_FALSE(m.hasProperty("_Color"));
  EXPECT_FALSE(m.hasProperty("_Tint"));

  m.setFloat("_Rotation", 90);
  m.setColor("_Tint", {0.5f, 0.5f, 0.5f, 1});
  m.setVector("_Dir", {1, 2, 3, 4});
  m.setFloat("_Tint", 7);  // another kind under the same name is another property
  EXPECT_FLOAT_EQ(m.getFloat("_Rotation"), 90.f);
  EXPECT_TRUE(sameColor(m.color("_Tint"), {0.5f, 0.5f, 0.5f, 1}));
  EXPECT_FLOAT_EQ(m.getFloat("_Tint"), 7.f);
  EXPECT_EQ(m.vector("_Dir"), Vec4(1, 2, 3, 4));
  EXPECT_TRUE(m.hasProperty("_Rotation"));
  EXPECT_TRUE(m.hasProperty("_Dir"));
  EXPECT_EQ(Shader::find("Wobbly"), nullptr);
  EXPECT_EQ(Shader::find("UI"), Shader::find("UI"));
}

TEST_F(Materials, MaterialFilesLoadWithTheirTextures) {
  writeAsset("resources/tex/felt.png", render_test::pngHeader(64, 32));
  writeAsset("resources/materials/felt.mat.json", R"({
    "shader": "Unlit", "color": "#FF000080",
    "textures": {"_MainTex": {"texture": "tex/felt", "offset": [0.5, 0], "scale": [2, 2]}},
    "floats": {"_Fill": 0.75}, "colors": {"_Rim": [0, 1, 0]}, "vectors": {"_Wind": [1, 0, 0, 0]}})");
  auto m = Material::load("materials/felt");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->shaderKind(), ShaderKind::Unlit);
  EXPECT_TRUE(sameColor(m->mainColor(), {1, 0, 0, 128 / 255.f}));
  ASSERT_NE(m->mainTexture(), nullptr);
  EXPECT_EQ(m->mainTexture()->width, 64);
  EXPECT_EQ(m->mainTextureOffset(), Vec2(0.5f, 0));
  EXPECT_EQ(m->mainTextureScale(), Vec2(2, 2));
  EXPECT_FLOAT_EQ(m->fill(), 0.75f);
  EXPECT_TRUE(sameColor(m->color("_Rim"), {0, 1, 0, 1}));
  EXPECT_EQ(m->vector("_Wind"), Vec4(1, 0, 0, 0));
  EXPECT_EQ(Material::load("materials/felt"), m) << "loaded once";
  EXPECT_EQ(Material::load("materials/none"), nullptr);
}

// A material can show what a camera drew into a render target: its texture
// has no file and bears the target's name, which is how the frame drawer
// tells a target from a picture.
TEST_F(Materials, ATextureEntryCanNameARenderTarget) {
  writeAsset("resources/materials/view.mat.json", R"({
    "shader": "UI", "texture": {"renderTarget": "scope", "scale": [1, -1], "offset": [0, 1]},
    "textures": {"_Detail": {"renderTarget": "map"}}})");
  auto m = Material::load("materials/view");
  ASSERT_NE(m, nullptr);
  ASSERT_NE(m->mainTexture(), nullptr);
  EXPECT_TRUE(m->mainTexture()->file.empty());
  EXPECT_EQ(m->mainTexture()->name(), "scope");
  EXPECT_EQ(m->mainTextureScale(), Vec2(1, -1));
  EXPECT_EQ(m->mainTextureOffset(), Vec2(0, 1));
  ASSERT_NE(m->texture("_Detail"), nullptr);
  EXPECT_EQ(m->texture("_Detail")->name(), "map");
  EXPECT_EQ(renderTargetTexture("scope")->name(), "scope");
}

TEST_F(Materials, BadDescriptionsNameWhatIsWrong) {
  struct Case {
    const char* json;
    const char* error;
  } cases[] = {
      {R"({"shader": "Glossy"})", "shader"},
      {R"({"color": "red"})", "color"},
      {R"({"floats": {"_Fill": "half"}})", "floats._Fill"},
      {R"({"textures": {"_MainTex": "tex/missing"}})", "no picture at 'tex/missing'"},
      {R"({"vectors": {"_Dir": [1, 2]}})", "vectors._Dir"},
      {R"({"texture": {"renderTarget": ""}})", "texture.renderTarget"},
      {R"({"texture": {"renderTarget": 3}})", "texture.renderTarget"},
      {R"({"texture": {"renderTarget": "a", "texture": "tex/felt"}})", "not both"},
      {R"({"shine": 1})", "unknown key 'shine'"},
      {R"([1, 2])", "JSON object"},
  };
  for (const Case& c : cases) {
    auto made = Material::fromJson(nlohmann::json::parse(c.json));
    EXPECT_FALSE(made) << c.json;
    const std::string error = tenring::testing::messageOf(made);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.json << " gave: " << error;
  }
}

}  // namespace
