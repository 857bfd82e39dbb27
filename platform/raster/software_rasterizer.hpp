#pragma once
// Draws a draw list into pictures in memory, with no display and no outside
// library: the headless backend's screenshots and the drawing tests. It
// draws exactly what the window draws (both go through FrameDrawer); text
// uses the built-in bitmap font instead of the system fonts, and pictures
// are sampled at the nearest texel.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/raster/frame_drawer.hpp"
#include "platform/raster/image.hpp"
#include "platform/render/draw_list.hpp"

namespace plat::raster {

class SoftwareRasterizer {
 public:
  SoftwareRasterizer();
  ~SoftwareRasterizer();
  SoftwareRasterizer(const SoftwareRasterizer&) = delete;
  SoftwareRasterizer& operator=(const SoftwareRasterizer&) = delete;

  // Draws `list` into `screen`, which is first made the list's screen size.
  // Render targets live on from call to call by name, as in a window, so a
  // view drawn into one shows on the next frame's screen too.
  void draw(const DrawList& list, Image& screen);
  Image draw(const DrawList& list);

  // What the cameras drew into the render target of that name, or nullptr.
  const Image* renderTarget(std::string_view name) const;
  // Uses `picture` wherever `texture` is drawn instead of decoding its file
  // (pictures made by code, tests). The texture must outlive its use here.
  void setPicture(const Texture* texture, Image picture);
  // Every picture that could not be read, once each ("path: reason"). Such
  // a picture draws as plain white, tinted by the material.
  const std::vector<std::string>& problems() const;

 private:
  class ImagePainter;
  std::unique_ptr<ImagePainter> painter_;
  FrameDrawer drawer_;
};

}  // namespace plat::raster
