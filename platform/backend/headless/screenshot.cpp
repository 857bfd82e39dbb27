#include "platform/backend/headless/screenshot.hpp"

#include "platform/raster/png.hpp"
#include "platform/raster/software_rasterizer.hpp"
#include "platform/render/render_system.hpp"

namespace plat::headless {

raster::Image screenshot(Engine& engine, std::vector<std::string>* problems) {
  RenderSystem& rs = engine.local<RenderSystem>();
  const DrawList& list = engine.frameCount() > 0 ? rs.drawList() : rs.rebuild();
  raster::SoftwareRasterizer rasterizer;
  raster::Image image = rasterizer.draw(list);
  if (problems) problems->insert(problems->end(), rasterizer.problems().begin(), rasterizer.problems().end());
  return image;
}

Result<void> saveScreenshot(Engine& engine, const std::filesystem::path& file, std::vector<std::string>* problems) {
  return raster::writePng(screenshot(engine, problems), file);
}

}  // namespace plat::headless
