// The SDL painter draws what the software rasteriser draws: the same lists
// drawn both ways, SDL's software renderer painting into a picture in
// memory (no display needed).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/backend/sdl/font_set.hpp"
#include "platform/backend/sdl/sdl_painter.hpp"
#include "platform/raster/image_compare.hpp"
#include "platform/raster/png.hpp"
#include "platform/raster/software_rasterizer.hpp"
#include "platform/render/rich_text.hpp"
#include "tests/platform/raster/lists.hpp"

namespace {

using namespace plat;
using namespace raster_test;

// A software SDL renderer over an RGBA picture.
class SdlCanvas {
 public:
  SdlCanvas(int w, int h) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
  }
  ~SdlCanvas() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  SDL_Renderer* renderer() const { return renderer_; }
  raster::Image picture() const {
    raster::Image img(surface_->w, surface_->h);
    SDL_LockSurface(surface_);
    for (int y = 0; y < surface_->h; ++y)
      std::memcpy(img.at(0, y),
                  static_cast<const uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch,
                  static_cast<size_t>(surface_->w) * 4);
    SDL_UnlockSurface(surface_);
    return img;
  }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

raster::Image drawWithSdl(const DrawList& list, sdl::FontSet* fonts = nullptr,
                          std::vector<std::string>* problems = nullptr) {
  SdlCanvas canvas(static_cast<int>(list.screenSize.x), static_cast<int>(list.screenSize.y));
  EXPECT_NE(canvas.renderer(), nullptr) << SDL_GetError();
  raster::Image out;
  {
    sdl::SdlPainter painter(canvas.renderer(), fonts);
    raster::FrameDrawer drawer;
    drawer.draw(list, painter);
    if (problems) *problems = painter.problems();
    out = canvas.picture();
  }
  return out;
}

// The two renderers round colours and pixel edges a little differently.
void expectAlike(const raster::Image& sdlImage, const raster::Image& softImage, const char* what) {
  const double diff = raster::imageDifference(sdlImage, softImage);
  const size_t off = raster::countDifferingPixels(sdlImage, softImage, 0.1);
  EXPECT_LT(diff, 0.01) << what;
  EXPECT_LT(off, static_cast<size_t>(sdlImage.width * sdlImage.height / 50)) << what;
}

TEST(SdlPainter, DrawsShapesCamerasAndCanvasesLikeTheRasterizer) {
  ListBuilder b(96, 64);
  b.fullCamera({0.1f, 0.2f, 0.3f, 1});
  b.triangle({-1, -1}, {-0.2f, 0.9f}, {0.8f, -0.6f}, kRed);
  b.quad({-0.5f, -0.5f}, {0.9f, 0.4f}, {0, 1, 0, 0.5f});
  b.camera({60, 8, 30, 20}, kWhite);
  b.quad({-3, -3}, {0, 3}, kBlue);
  b.canvas({96, 64}, 1, {0, 0, 96, 64});
  b.uiQuad({4, 40, 30, 18}, {1, 1, 0, 0.75f});
  UiItem& gauge = b.uiQuad({40, 36, 24, 24}, kWhite);
  gauge.imageType = ImageType::Filled;
  gauge.fillMethod = FillMethod::Radial360;
  gauge.fillOrigin = 2;
  gauge.fillAmount = 0.6f;
  expectAlike(drawWithSdl(b.list), raster::SoftwareRasterizer().draw(b.list), "shapes");
}

TEST(SdlPainter, RenderTargetsAndPicturesLikeTheRasterizer) {
  const auto dir = std::filesystem::temp_directory_path() / ("tenring-sdl-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // A large picture: SDL's software renderer, used here, maps texture
  // coordinates about a texel short of the GPU renderers, which a picture
  // of this size drawn this small hides.
  raster::Image checker(256, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      checker.setPixel(x, y, (x / 64 + y / 64) % 2 ? raster::Rgba8{255, 0, 0, 255} : raster::Rgba8{0, 0, 255, 255});
  ASSERT_TRUE(raster::writePng(checker, dir / "checker.png"));
  Texture picture;
  picture.file = dir / "checker.png";
  Texture scope;
  scope.setName("scope");

  ListBuilder b(64, 64);
  b.camera({0, 0, 32, 32}, kGreen, "scope", {32, 32});
  b.quad({-1, -1}, {0, 0}, kRed);
  b.fullCamera(kBlack);
  for (auto [tex, x] : {std::pair{&scope, -1.f}, std::pair{&picture, 0.f}}) {
    DrawItem item;
    item.kind = DrawKind::SpriteQuad;
    item.localRect = {x, -0.5f, 1, 1};
    item.world = glm::translate(Mat4(1.f), Vec3(0, 0, 0.5f));
    item.material.shader = ShaderKind::Sprite;
    item.material.texture = tex;
    b.item(item);
  }
  std::vector<std::string> problems;
  const raster::Image sdlImage = drawWithSdl(b.list, nullptr, &problems);
  EXPECT_TRUE(problems.empty()) << problems.front();
  expectAlike(sdlImage, raster::SoftwareRasterizer().draw(b.list), "targets and pictures");
  std::filesystem::remove_all(dir);
}

TEST(SdlPainter, MissingPictureIsReportedAndDrawnPlain) {
  ListBuilder b(8, 8);
  b.fullCamera(kBlack);
  Texture missing;
  missing.file = "/nonexistent/missing.png";
  DrawItem item;
  item.kind = DrawKind::SpriteQuad;
  item.localRect = {-1, -1, 2, 2};
  item.world = glm::translate(Mat4(1.f), Vec3(0, 0, 0.5f));
  item.material.color = kGreen;
  item.material.texture = &missing;
  b.item(item);
  std::vector<std::string> problems;
  const raster::Image img = drawWithSdl(b.list, nullptr, &problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("missing.png"), std::string::npos);
  EXPECT_EQ(at(img, 4, 4), rgba(kGreen));
}

TEST(SdlPainter, TextFromSystemFontsInRunColours) {
  auto opened = sdl::FontSet::open();
  if (!opened) GTEST_SKIP() << opened.error().message();
  auto fonts = std::move(opened).value();
  ListBuilder b(240, 60);
  b.fullCamera(kBlack);
  b.canvas({240, 60}, 1, {0, 0, 240, 60});
  UiItem item;
  item.kind = UiKind::Text;
  item.rect = {10, 10, 220, 40};
  item.text.anchor = item.text.alignment = TextAnchor::MiddleLeft;
  b.list.appendText(parseRichText("<color=#ff0000>Ready</color> \xec\xa4\x80\xeb\xb9\x84 \xe3\x81\x86",
                                  TextStyle{kWhite, 24, false, false}),
                    1, item.text);
  b.ui(item);
  const raster::Image img = drawWithSdl(b.list, fonts.get());
  int red = 0, white = 0, outside = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 240; ++x) {
      const raster::Rgba8 p = at(img, x, y);
      const bool lit = p.r > 200 || p.g > 200;
      if (lit && (x < 8 || y < 8 || y > 52)) ++outside;
      red += p.r > 200 && p.g < 60;
      white += p.r > 200 && p.g > 200 && p.b > 200;
    }
  EXPECT_GT(red, 50) << "the red run";
  EXPECT_GT(white, 50) << "the Korean and Japanese in white";
  EXPECT_EQ(outside, 0);
}

}  // namespace
