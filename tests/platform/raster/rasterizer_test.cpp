#include "platform/raster/software_rasterizer.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/material.hpp"
#include "tests/platform/raster/lists.hpp"

namespace {

using namespace plat;
using namespace plat::raster;
using namespace raster_test;

TEST(Rasterizer, CamerasClearTheirRectanglesAndDrawOnlyInside) {
  ListBuilder b(8, 6);
  b.fullCamera(kBlue);
  // x 2..6, y 1..3 from the bottom: red, with a green quad reaching far
  // beyond its view that must stay inside the rectangle.
  b.camera({2, 1, 4, 2}, kRed);
  b.quad({-3, -3}, {0, 3}, kGreen);
  // Depth-only clearing leaves the colours alone.
  b.fullCamera(kWhite).clearDepthOnly = true;
  Image img = SoftwareRasterizer().draw(b.list);
  ASSERT_EQ(img.width, 8);
  ASSERT_EQ(img.height, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool inRect = x >= 2 && x < 6 && y >= 1 && y < 3;
      // The quad covers the left half of the rect's view.
      const Color want = !inRect ? kBlue : x < 4 ? kGreen : kRed;
      EXPECT_EQ(at(img, x, y), rgba(want)) << x << "," << y;
    }
}

TEST(Rasterizer, TriangleCoversThePixelsWhoseCentresLieInside) {
  const int n = 16;
  ListBuilder b(n, n);
  b.fullCamera(kBlack);
  // The lower-left half below the diagonal from top-left to bottom-right.
  b.triangle({-1, -1}, {-1, 1}, {1, -1}, kRed);
  Image img = SoftwareRasterizer().draw(b.list);
  int onDiagonal = 0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Pixel centres (x + 0.5, y + 0.5) are inside when x + y + 1 < n.
      if (x + y + 1 == n) {
        onDiagonal += at(img, x, y) == rgba(kRed);
        continue;
      }
      EXPECT_EQ(at(img, x, y), rgba(x + y + 1 < n ? kRed : kBlack)) << x << "," << y;
    }
  // Centres exactly on the edge go to one side only, all the same way.
  EXPECT_TRUE(onDiagonal == 0 || onDiagonal == n) << onDiagonal;
}

TEST(Rasterizer, TrianglesSharingAnEdgeBlendItOnce) {
  ListBuilder b(10, 10);
  b.fullCamera(kBlack);
  b.quad({-1, -1}, {1, 1}, {1, 1, 1, 0.5f});
  Image img = SoftwareRasterizer().draw(b.list);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_TRUE(near(at(img, x, y), {128, 128, 128, 255})) << x << "," << y;
}

TEST(Rasterizer, BackFacesOfSolidShadersAreCulled) {
  struct Case {
    ShaderKind shader;
    bool clockwise;
    bool drawn;
  } cases[] = {
      {ShaderKind::Unlit, true, true},   {ShaderKind::Unlit, false, false}, {ShaderKind::Lit, false, false},
      {ShaderKind::Sprite, false, true}, {ShaderKind::Ui, false, true},
  };
  for (const Case& c : cases) {
    ListBuilder b(8, 8);
    b.fullCamera(kBlack);
    if (c.clockwise)
      b.triangle({-1, -1}, {-1, 1}, {1, -1}, kWhite, c.shader);
    else
      b.triangle({-1, -1}, {1, -1}, {-1, 1}, kWhite, c.shader);
    Image img = SoftwareRasterizer().draw(b.list);
    EXPECT_EQ(at(img, 1, 1) != rgba(kBlack), c.drawn) << "shader " << int(c.shader) << " clockwise " << c.clockwise;
  }
}

TEST(Rasterizer, BlendsWithAlphaInListOrder) {
  struct Case {
    Color first, second;
    Rgba8 want;
  } cases[] = {
      {{1, 0, 0, 0.5f}, {0, 1, 0, 0.5f}, {64, 128, 64, 255}},
      {{0, 1, 0, 0.5f}, {1, 0, 0, 0.5f}, {128, 64, 64, 255}},
      {{1, 0, 0, 1}, {0, 1, 0, 0.25f}, {191, 64, 0, 255}},
      {{1, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 255, 255}},
  };
  for (const Case& c : cases) {
    ListBuilder b(4, 4);
    b.fullCamera({0, 0, 1, 1});
    b.quad({-1, -1}, {1, 1}, c.first);
    b.quad({-1, -1}, {1, 1}, c.second);
    Image img = SoftwareRasterizer().draw(b.list);
    const Rgba8 got = at(img, 2, 2);
    EXPECT_TRUE(near(got, c.want, 2)) << int(got.r) << " " << int(got.g) << " " << int(got.b);
  }
}

TEST(Rasterizer, SpriteQuadSamplesItsTexture) {
  // 2 x 2: red, green on the top row; blue, white below.
  Image picture(2, 2);
  picture.setPixel(0, 0, rgba(kRed));
  picture.setPixel(1, 0, rgba(kGreen));
  picture.setPixel(0, 1, rgba(kBlue));
  picture.setPixel(1, 1, rgba(kWhite));
  Texture texture;
  texture.file = "/nonexistent/picture.png";  // never read: the picture is given
  texture.width = texture.height = 2;
  struct Case {
    const char* what;
    Rect uv;
    Color tint;
    Color topLeft, topRight, bottomLeft, bottomRight;
  } cases[] = {
      {"whole", {0, 0, 1, 1}, kWhite, kRed, kGreen, kBlue, kWhite},
      {"mirrored", {1, 0, -1, 1}, kWhite, kGreen, kRed, kWhite, kBlue},
      {"upside down", {0, 1, 1, -1}, kWhite, kBlue, kWhite, kRed, kGreen},
      {"right column, tinted",
       {0.5f, 0, 0.5f, 1},
       {1, 0, 1, 1},
       {0, 0, 0, 1},
       {0, 0, 0, 1},
       {1, 0, 1, 1},
       {1, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    ListBuilder b(8, 8);
    b.fullCamera(kBlack);
    DrawItem item;
    item.kind = DrawKind::SpriteQuad;
    item.localRect = {-1, -1, 2, 2};
    item.uvRect = c.uv;
    item.world = glm::translate(Mat4(1.f), Vec3(0, 0, 0.5f));
    item.material.shader = ShaderKind::Sprite;
    item.material.color = c.tint;
    item.material.texture = &texture;
    b.item(item);
    SoftwareRasterizer r;
    r.setPicture(&texture, picture);
    Image img = r.draw(b.list);
    EXPECT_EQ(at(img, 1, 6), rgba(c.topLeft)) << c.what;
    EXPECT_EQ(at(img, 6, 6), rgba(c.topRight)) << c.what;
    EXPECT_EQ(at(img, 1, 1), rgba(c.bottomLeft)) << c.what;
    EXPECT_EQ(at(img, 6, 1), rgba(c.bottomRight)) << c.what;
    EXPECT_TRUE(r.problems().empty());
  }
}

TEST(Rasterizer, SpriteFillShowsAShareClockwiseFromTheTop) {
  ListBuilder b(20, 20);
  b.fullCamera(kBlack);
  DrawItem item;
  item.kind = DrawKind::SpriteQuad;
  item.localRect = {-1, -1, 2, 2};
  item.world = glm::translate(Mat4(1.f), Vec3(0, 0, 0.5f));
  item.material.shader = ShaderKind::Sprite;
  item.material.color = kRed;
  item.material.fill = 0.5f;
  b.item(item);
  Image img = SoftwareRasterizer().draw(b.list);
  EXPECT_EQ(at(img, 15, 15), rgba(kRed));
  EXPECT_EQ(at(img, 15, 4), rgba(kRed));
  EXPECT_EQ(at(img, 4, 15), rgba(kBlack));
  EXPECT_EQ(at(img, 4, 4), rgba(kBlack));
}

TEST(Rasterizer, MissingPictureDrawsPlainAndIsReported) {
  ListBuilder b(4, 4);
  b.fullCamera(kBlack);
  Texture texture;
  texture.file = "/nonexistent/missing.png";
  DrawItem item;
  item.kind = DrawKind::SpriteQuad;
  item.localRect = {-1, -1, 2, 2};
  item.world = glm::translate(Mat4(1.f), Vec3(0, 0, 0.5f));
  item.material.color = kGreen;
  item.material.texture = &texture;
  b.item(item);
  SoftwareRasterizer r;
  Image img = r.draw(b.list);
  EXPECT_EQ(at(img, 2, 2), rgba(kGreen));
  ASSERT_EQ(r.problems().size(), 1u);
  EXPECT_NE(r.problems()[0].find("missing.png"), std::string::npos);
  r.draw(b.list);
  EXPECT_EQ(r.problems().size(), 1u) << "each picture is reported once";
}

// A camera at the origin looking along +z with a 90 degree view.
CameraPass& perspectiveCamera(ListBuilder& b) {
  CameraPass& c = b.fullCamera(kBlack);
  c.orthographic = false;
  c.projection = glm::perspectiveLH_ZO(glm::radians(90.f), b.list.screenSize.x / b.list.screenSize.y, 0.1f, 100.f);
  return c;
}

TEST(Rasterizer, GroundReachingBehindTheCameraIsClippedAtTheNearPlane) {
  ListBuilder b(24, 24);
  perspectiveCamera(b);
  // A floor one unit down from far behind the camera to far ahead.
  b.mesh({{-100, -1, -10}, {-100, -1, 100}, {100, -1, 100}, {100, -1, -10}}, {0, 1, 2, 0, 2, 3}, kGreen);
  Image img = SoftwareRasterizer().draw(b.list);
  for (int x = 0; x < 24; ++x) {
    EXPECT_EQ(at(img, x, 0), rgba(kGreen)) << x;
    EXPECT_EQ(at(img, x, 23), rgba(kBlack)) << x;
    EXPECT_EQ(at(img, x, 13), rgba(kBlack)) << x << ": above the horizon";
  }
}

TEST(Rasterizer, TexturesStayStraightInPerspective) {
  // A wall turned away: its left edge at depth 1, its right edge at depth
  // 3. Its texture's halves meet at world x 0 (depth 2), in the middle of
  // the screen; interpolating without perspective would put the seam a
  // third of the way in.
  ListBuilder b(24, 24);
  perspectiveCamera(b);
  DrawItem& wall = b.mesh({{-1, -0.5f, 1}, {-1, 0.5f, 1}, {1, 0.5f, 3}, {1, -0.5f, 3}}, {0, 1, 2, 0, 2, 3}, kWhite);
  auto mesh = std::make_shared<Mesh>(*wall.mesh);
  mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  wall.mesh = mesh.get();
  Texture texture;
  texture.file = "given";
  wall.material.texture = &texture;
  Image halves(2, 1);
  halves.setPixel(0, 0, rgba(kRed));
  halves.setPixel(1, 0, rgba(kGreen));
  SoftwareRasterizer r;
  r.setPicture(&texture, halves);
  Image img = r.draw(b.list);
  EXPECT_EQ(at(img, 1, 12), rgba(kRed));
  EXPECT_EQ(at(img, 10, 12), rgba(kRed));
  EXPECT_EQ(at(img, 13, 12), rgba(kGreen));
}

TEST(Rasterizer, FogFadesFarSurfacesToItsColour) {
  const Color fog{0.5f, 0.5f, 0.5f, 1};
  ListBuilder b(24, 24);
  perspectiveCamera(b);
  b.list.lighting.fog = true;
  b.list.lighting.fogColor = fog;
  b.list.lighting.fogDensity = 0.05f;
  // Far on the left (distance 60), near on the right (distance 1).
  b.mesh({{-60, -60, 60}, {-60, 60, 60}, {-1, 60, 60}, {-1, -60, 60}}, {0, 1, 2, 0, 2, 3}, kRed);
  b.mesh({{0.2f, -0.1f, 1}, {0.2f, 0.1f, 1}, {0.6f, 0.1f, 1}, {0.6f, -0.1f, 1}}, {0, 1, 2, 0, 2, 3}, kRed);
  Image img = SoftwareRasterizer().draw(b.list);
  EXPECT_TRUE(near(at(img, 3, 12), rgba(fog), 3));
  const Rgba8 close = at(img, 17, 12);
  EXPECT_GT(close.r, 240);
  EXPECT_LT(close.g, 15);
}

TEST(Rasterizer, StandardShaderLightsFacesByTheirDirection) {
  // The same grey box face-on and from above: the top face is lit by the
  // sky and the key light, a downward face only by the ground colour.
  const Lighting lighting;
  const Color grey{0.8f, 0.8f, 0.8f, 1};
  const Color up = FrameDrawer::shadeLit(grey, {0, 1, 0}, lighting);
  const Color down = FrameDrawer::shadeLit(grey, {0, -1, 0}, lighting);
  const Color front = FrameDrawer::shadeLit(grey, {0, 0, -1}, lighting);
  EXPECT_GT(up.r, down.r * 3);
  EXPECT_GT(front.r, down.r);
  EXPECT_LE(up.r, grey.r);
  EXPECT_NEAR(down.r, grey.r * lighting.ambientGround.r, 1e-5f);
  EXPECT_EQ(up.a, 1.f);
}

TEST(Rasterizer, SkyIsAPanoramaBehindEverything) {
  // A panorama of sky above the horizon and ground below it.
  Texture texture;
  texture.file = "given";
  Image panorama(1, 2);
  panorama.setPixel(0, 0, rgba(kBlue));
  panorama.setPixel(0, 1, rgba(kGreen));
  auto sky = std::make_shared<Material>(Shader::find("Skybox"));
  sky->setMainTexture(std::shared_ptr<Texture>(&texture, [](Texture*) {}));
  ListBuilder b(24, 24);
  perspectiveCamera(b);
  b.list.lighting.skybox = sky;
  b.quad({-0.05f, -0.05f}, {0.05f, 0.05f}, kRed);  // drawn over the sky
  SoftwareRasterizer r;
  r.setPicture(&texture, panorama);
  Image img = r.draw(b.list);
  EXPECT_EQ(at(img, 3, 20), rgba(kBlue));
  EXPECT_EQ(at(img, 20, 3), rgba(kGreen));
  EXPECT_EQ(at(img, 12, 12), rgba(kRed));

  // Without a picture the sky is the material's colour.
  sky->setMainTexture(nullptr);
  sky->setMainColor({1, 1, 0, 1});
  Image plain = r.draw(b.list);
  EXPECT_EQ(at(plain, 3, 20), rgba({1, 1, 0, 1}));
}

TEST(Rasterizer, TrailIsAStripOfItsWidth) {
  ListBuilder b(20, 20);
  b.fullCamera(kBlack).forward = {0, 0, 1};
  DrawItem item;
  item.kind = DrawKind::Trail;
  item.material.color = kWhite;
  item.firstPoint = 0;
  item.pointCount = 3;
  b.list.trailPoints = {{{-1, 0, 0.5f}, 0.4f, kRed}, {{0, 0, 0.5f}, 0.4f, kRed}, {{1, 0, 0.5f}, 0.4f, kRed}};
  b.item(item);
  Image img = SoftwareRasterizer().draw(b.list);
  for (int x = 0; x < 20; ++x) {
    EXPECT_EQ(at(img, x, 10), rgba(kRed)) << x;
    EXPECT_EQ(at(img, x, 14), rgba(kBlack)) << x;
    EXPECT_EQ(at(img, x, 5), rgba(kBlack)) << x;
  }
}

TEST(Rasterizer, CamerasDrawIntoRenderTargetsThatOthersShow) {
  ListBuilder b(6, 6);
  b.camera({0, 0, 4, 4}, kGreen, "scope", {4, 4});
  b.quad({-1, -1}, {0, 1}, kRed);  // its left half
  b.fullCamera(kBlack);
  Texture scope;
  scope.setName("scope");  // no file: the render target of that name
  DrawItem item;
  item.kind = DrawKind::SpriteQuad;
  item.localRect = {-1, -1, 2, 2};
  item.world = glm::translate(Mat4(1.f), Vec3(0, 0, 0.5f));
  item.material.texture = &scope;
  b.item(item);
  SoftwareRasterizer r;
  Image img = r.draw(b.list);
  const Image* target = r.renderTarget("scope");
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->width, 4);
  EXPECT_EQ(target->pixel(0, 0), rgba(kRed));
  EXPECT_EQ(target->pixel(3, 3), rgba(kGreen));
  EXPECT_EQ(at(img, 0, 3), rgba(kRed));
  EXPECT_EQ(at(img, 5, 3), rgba(kGreen));
  EXPECT_EQ(r.renderTarget("other"), nullptr);
}

TEST(Rasterizer, UiQuadLandsAtItsCanvasUnitsInPixels) {
  ListBuilder b(200, 100);
  b.fullCamera(kBlue);
  // 100 x 50 canvas units at 2 pixels a unit; the element moved 5 units
  // right: canvas x 15..35 and y 10..20, so pixels x 30..70 and y 20..40.
  b.canvas({100, 50}, 2, {0, 0, 200, 100});
  b.uiQuad({10, 10, 20, 10}, kRed).matrix = glm::translate(Mat4(1.f), Vec3(5, 0, 0));
  Image img = SoftwareRasterizer().draw(b.list);
  struct Probe {
    int x, y;
    bool inside;
  } probes[] = {{30, 20, true},  {69, 39, true},  {50, 30, true},  {29, 20, false},
                {70, 39, false}, {30, 19, false}, {69, 40, false}, {0, 0, false}};
  for (const Probe& p : probes) EXPECT_EQ(at(img, p.x, p.y), rgba(p.inside ? kRed : kBlue)) << p.x << "," << p.y;
}

TEST(Rasterizer, RadialFillOfAQuarterCoversTheUpperRightQuarter) {
  ListBuilder b(40, 40);
  b.fullCamera(kBlack);
  b.canvas({40, 40}, 1, {0, 0, 40, 40});
  UiItem& q = b.uiQuad({0, 0, 40, 40}, kWhite);
  q.imageType = ImageType::Filled;
  q.fillMethod = FillMethod::Radial360;
  q.fillOrigin = 2;
  q.fillClockwise = true;
  q.fillAmount = 0.25f;
  Image img = SoftwareRasterizer().draw(b.list);
  int covered = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool lit = at(img, x, y) == rgba(kWhite);
      covered += lit;
      if (x == 19 || x == 20 || y == 19 || y == 20) continue;  // the cut edges
      EXPECT_EQ(lit, x > 20 && y > 20) << x << "," << y;
    }
  EXPECT_EQ(covered, 400);
}

TEST(Rasterizer, CanvasesGoWithTheirCameraAndOverlaysLast) {
  ListBuilder b(10, 4);
  b.fullCamera(kBlue);
  b.camera({0, 0, 5, 4}, kGreen);  // the second camera: the left half
  // Listed first but drawn with camera 0, so camera 1 covers its left half.
  b.canvas({10, 4}, 1, {0, 0, 10, 4}, 0);
  b.uiQuad({0, 0, 10, 4}, kRed);
  // An overlay over everything, on the bottom row only.
  b.canvas({10, 4}, 1, {0, 0, 10, 4}, -1);
  b.uiQuad({0, 0, 10, 1}, kWhite);
  Image img = SoftwareRasterizer().draw(b.list);
  EXPECT_EQ(at(img, 2, 2), rgba(kGreen));
  EXPECT_EQ(at(img, 7, 2), rgba(kRed));
  EXPECT_EQ(at(img, 2, 0), rgba(kWhite));
  EXPECT_EQ(at(img, 7, 0), rgba(kWhite));
}

TEST(Rasterizer, ScreenIsBlackWithoutCameras) {
  ListBuilder b(3, 2);
  Image img = SoftwareRasterizer().draw(b.list);
  ASSERT_EQ(img.width, 3);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(at(img, x, y), rgba(kBlack));
}

}  // namespace
