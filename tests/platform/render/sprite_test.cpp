/*
 * Checks how a sprite cut from a texture turns into sizes, texture coordinates and a draw item,
 * and how sprites load from resource folders. Pixel rect, pivot and density give the sprite its
 * local and uv rects, and the renderer then flips or resizes these into one quad. The geometry
 * tests build their textures in memory, while the loading tests write their assets to disk first.
 */
#include "platform/render/sprite.hpp"

#include <fstream>

#include <gtest/gtest.h>

#include "platform/render/sprite_renderer.hpp"
#include "platform/space/camera.hpp"
#include "tests/platform/render/render_fixture.hpp"

namespace {

using namespace plat;

class Sprites : public render_test::RenderFixture {
 protected:
  // Sets just the dimensions, which is what turning a pixel rect into uv fractions needs.
  std::shared_ptr<Texture> texture(int w, int h) {
    auto t = std::make_shared<Texture>();
    t->width = w;
    t->height = h;
    return t;
  }
};

TEST_F(Sprites, SizesFollowTheRectAndPixelDensity) {
  auto tex = texture(256, 128);
  // In the second case 64x32 pixels at 32 per unit make 2x1 units, and the corner (128, 64) in a
  // 256x128 texture gives uv (0.5, 0.5). In the third the pivot is at the right edge, half way up,
  // so the local rect starts at -1 * 2 = -2 and -0.5 * 1 = -0.5.
  struct Case {
    Rect rect;
    Vec2 pivot;
    float ppu;
    Vec2 size;
    Rect uv;
    Rect local;
  } cases[] = {
      {{0, 0, 256, 128}, {0.5f, 0.5f}, 100, {2.56f, 1.28f}, {0, 0, 1, 1}, {-1.28f, -0.64f, 2.56f, 1.28f}},
      {{128, 64, 64, 32}, {0, 0}, 32, {2, 1}, {0.5f, 0.5f, 0.25f, 0.25f}, {0, 0, 2, 1}},
      {{0, 0, 100, 50}, {1, 0.5f}, 50, {2, 1}, {0, 0, 100 / 256.f, 50 / 128.f}, {-2, -0.5f, 2, 1}},
  };
  for (const Case& c : cases) {
    auto s = Sprite::create(tex, c.rect, c.pivot, c.ppu);
    ASSERT_NE(s, nullptr);
    EXPECT_NEAR(s->size().x, c.size.x, 1e-5f);
    EXPECT_NEAR(s->size().y, c.size.y, 1e-5f);
    EXPECT_NEAR(s->boundsExtents().x, c.size.x / 2, 1e-5f);
    EXPECT_EQ(s->pixelSize(), Vec2(c.rect.width, c.rect.height));
    Rect uv = s->uvRect(), local = s->localRect();
    EXPECT_NEAR(uv.x, c.uv.x, 1e-5f);
    EXPECT_NEAR(uv.y, c.uv.y, 1e-5f);
    EXPECT_NEAR(uv.width, c.uv.width, 1e-5f);
    EXPECT_NEAR(uv.height, c.uv.height, 1e-5f);
    EXPECT_NEAR(local.x, c.local.x, 1e-5f);
    EXPECT_NEAR(local.y, c.local.y, 1e-5f);
  }
  // A rect that leaves the texture is refused, not clipped: 200 + 100 = 300 is past the width of
  // 256.
  EXPECT_EQ(Sprite::create(tex, {200, 0, 100, 10}), nullptr) << "reaches outside the picture";
  EXPECT_EQ(Sprite::create(tex, {0, 0, 0, 10}), nullptr) << "empty";
  EXPECT_EQ(Sprite::create(tex, {0, 0, 10, 10}, {0.5f, 0.5f}, 0), nullptr) << "no pixel density";
  ASSERT_NE(Sprite::create(nullptr, {0, 0, 10, 10}), nullptr) << "a plain rectangle";
}

TEST_F(Sprites, ARendererDrawsTheQuadAroundThePivotWithFlips) {
  place("cam", {0, 0, -10}).addComponent<Camera>();
  auto s = Sprite::create(texture(200, 100), {0, 0, 100, 100}, {0.25f, 0}, 100);
  auto* r = place("sprite", {0, 0, 0}).addComponent<SpriteRenderer>();
  r->sprite = s;
  r->color = {0, 1, 0, 1};
  // Flips mirror around the pivot, not the centre: the quad spans -0.25 to 0.75, and flipped in x
  // -0.75 to 0.25, with uv starting at its far edge and a negative width. Size {0, 0} keeps the
  // sprite's own size; {2, 4} replaces it and moves the start to -0.25 * 2 = -0.5.
  struct Case {
    bool flipX, flipY;
    Vec2 size;
    Rect local, uv;
  } cases[] = {
      {false, false, {0, 0}, {-0.25f, 0, 1, 1}, {0, 0, 0.5f, 1}},
      {true, false, {0, 0}, {-0.75f, 0, 1, 1}, {0.5f, 0, -0.5f, 1}},
      {false, true, {0, 0}, {-0.25f, -1, 1, 1}, {0, 1, 0.5f, -1}},
      {false, false, {2, 4}, {-0.5f, 0, 2, 4}, {0, 0, 0.5f, 1}},
  };
  for (const Case& c : cases) {
    r->flipX = c.flipX;
    r->flipY = c.flipY;
    r->size = c.size;
    const DrawList& list = RenderSystem::current().rebuild();
    ASSERT_EQ(list.items.size(), 1u);
    const DrawItem& item = list.items[0];
    EXPECT_EQ(item.kind, DrawKind::SpriteQuad);
    EXPECT_EQ(item.localRect, c.local);
    EXPECT_EQ(item.uvRect, c.uv);
    EXPECT_EQ(item.material.texture, s->texture().get());
    EXPECT_EQ(item.material.shader, ShaderKind::Sprite);
    EXPECT_TRUE(render_test::sameColor(item.material.color, {0, 1, 0, 1}));
  }
}

TEST_F(Sprites, SpritesLoadFromDescriptionsAndPictures) {
  writeAsset("resources/ui/coin.png", render_test::pngHeader(64, 64));
  writeAsset("resources/ui/sheet.png", render_test::pngHeader(128, 64));
  writeAsset("resources/ui/star.sprite.json",
             R"({"texture": "ui/sheet", "rect": [64, 0, 64, 32], "pivot": [0.5, 0], "pixelsPerUnit": 64})");
  // 100 + 64 = 164 runs past the sheet's width of 128.
  writeAsset("resources/ui/bad.sprite.json", R"({"texture": "ui/sheet", "rect": [100, 0, 64, 32]})");

  auto whole = Sprite::load("ui/coin");
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->rect(), (Rect{0, 0, 64, 64}));
  EXPECT_EQ(whole->pivot(), Vec2(0.5f));
  auto star = Sprite::load("ui/star");
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(star->size(), Vec2(1, 0.5f));
  EXPECT_EQ(star->texture(), engine().resources().load<Texture>("ui/sheet")) << "the picture is shared";
  EXPECT_EQ(Sprite::load("ui/bad"), nullptr);
  ASSERT_TRUE(engine().resources().lastError());
  const std::string error = engine().resources().lastError()->message();
  EXPECT_NE(error.find("outside the picture"), std::string::npos) << error;
}

// Pictures the build generates live in a folder of their own, after the
// main one; a bare picture there is an image of the whole picture too.
TEST_F(Sprites, BarePicturesLoadAsImagesFromEveryResourceFolder) {
  const std::filesystem::path generated = rootDir() / "generated";
  std::filesystem::create_directories(generated / "resources" / "ui");
  {
    const std::string png = render_test::pngHeader(48, 24);
    // The temporary stream closes at the end of this statement, so the picture is complete on disk
    // before it is loaded.
    std::ofstream(generated / "resources" / "ui" / "panel.png", std::ios::binary)
        .write(png.data(), static_cast<std::streamsize>(png.size()));
  }
  // Set before the assets are set up again, so that the call below can take the extra folder in.
  options().generatedAssetDirs = {generated};
  useScratchAssets();

  auto panel = Sprite::load("ui/panel");
  ASSERT_NE(panel, nullptr) << (engine().resources().lastError() ? engine().resources().lastError()->message() : "");
  EXPECT_EQ(panel->rect(), (Rect{0, 0, 48, 24}));
  EXPECT_EQ(panel->texture(), engine().resources().load<Texture>("ui/panel"));
}

}  // namespace
