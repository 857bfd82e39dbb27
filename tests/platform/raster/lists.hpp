#pragma once
// Hand-built draw lists for the drawing tests: cameras whose clip space is
// the world (identity view and projection), so that world x and y from -1
// to 1 span the camera's rectangle, and items put straight into the list.
#include <cmath>
#include <memory>
#include <vector>

#include "platform/raster/image.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/mesh.hpp"

namespace raster_test {

inline plat::raster::Rgba8 rgba(plat::Color c) {
  auto b = [](float v) { return static_cast<uint8_t>(std::lround(v * 255.f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

inline bool near(plat::raster::Rgba8 a, plat::raster::Rgba8 b, int tol = 1) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
         std::abs(a.a - b.a) <= tol;
}

inline const plat::Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1},
    kBlack{0, 0, 0, 1};

class ListBuilder {
 public:
  ListBuilder(int w, int h) { list.screenSize = {static_cast<float>(w), static_cast<float>(h)}; }

  // Starts a camera pass; the items added next belong to it.
  plat::CameraPass& camera(plat::Rect pixelRect, plat::Color clear, std::string target = "",
                           plat::Vec2 surface = {0, 0}) {
    plat::CameraPass& c = list.cameras.emplace_back();
    c.pixelRect = pixelRect;
    c.clearColor = clear;
    c.orthographic = true;
    c.target = std::move(target);
    c.surfaceSize = surface.x > 0 ? surface : list.screenSize;
    c.firstItem = static_cast<uint32_t>(list.items.size());
    return c;
  }
  plat::CameraPass& fullCamera(plat::Color clear) {
    return camera({0, 0, list.screenSize.x, list.screenSize.y}, clear);
  }

  plat::DrawItem& item(plat::DrawItem i) {
    list.cameras.back().itemCount++;
    return list.items.emplace_back(i);
  }
  // A mesh item of one triangle (z = 0.5, inside the clip volume).
  plat::DrawItem& triangle(plat::Vec2 a, plat::Vec2 b, plat::Vec2 c, plat::Color color,
                           plat::ShaderKind shader = plat::ShaderKind::Unlit) {
    return mesh({{a.x, a.y, 0.5f}, {b.x, b.y, 0.5f}, {c.x, c.y, 0.5f}}, {0, 1, 2}, color, shader);
  }
  // A clockwise (front-facing) quad from `lo` to `hi` at z = 0.5.
  plat::DrawItem& quad(plat::Vec2 lo, plat::Vec2 hi, plat::Color color,
                       plat::ShaderKind shader = plat::ShaderKind::Unlit) {
    return mesh({{lo.x, lo.y, 0.5f}, {lo.x, hi.y, 0.5f}, {hi.x, hi.y, 0.5f}, {hi.x, lo.y, 0.5f}}, {0, 1, 2, 0, 2, 3},
                color, shader);
  }
  plat::DrawItem& mesh(std::vector<plat::Vec3> vertices, std::vector<int> triangles, plat::Color color,
                       plat::ShaderKind shader = plat::ShaderKind::Unlit) {
    auto m = std::make_shared<plat::Mesh>();
    m->setVertices(std::move(vertices));
    m->triangles = std::move(triangles);
    meshes_.push_back(m);
    plat::DrawItem i;
    i.kind = plat::DrawKind::Mesh;
    i.mesh = m.get();
    i.material.shader = shader;
    i.material.color = color;
    return item(i);
  }

  // Starts a canvas drawn with camera `cameraIndex` (-1: over the screen).
  plat::CanvasPass& canvas(plat::Vec2 size, float scale, plat::Rect pixelRect, int cameraIndex = -1) {
    plat::CanvasPass& c = list.canvases.emplace_back();
    c.size = size;
    c.scaleFactor = scale;
    c.pixelRect = pixelRect;
    c.cameraIndex = cameraIndex;
    c.firstItem = static_cast<uint32_t>(list.uiItems.size());
    return c;
  }
  plat::UiItem& ui(plat::UiItem i) {
    list.canvases.back().itemCount++;
    return list.uiItems.emplace_back(i);
  }
  plat::UiItem& uiQuad(plat::Rect rect, plat::Color color) {
    plat::UiItem i;
    i.kind = plat::UiKind::Quad;
    i.rect = rect;
    i.material.shader = plat::ShaderKind::Ui;
    i.material.color = color;
    return ui(i);
  }

  plat::DrawList list;

 private:
  std::vector<std::shared_ptr<plat::Mesh>> meshes_;
};

// Lower-left pixel coordinates (as the draw list counts them) to a pixel of
// a picture, whose rows run from the top.
inline plat::raster::Rgba8 at(const plat::raster::Image& img, int x, int yFromBottom) {
  return img.pixel(x, img.height - 1 - yFromBottom);
}

}  // namespace raster_test
