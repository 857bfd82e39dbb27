#pragma once
// The headless backend's drawing: nothing while frames run, and on request
// a picture of the current frame drawn in software, the same way the
// window would draw it. (Its sound is the engine's default null audio
// backend, which keeps time.)
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/result/result.hpp"
#include "platform/raster/image.hpp"

namespace plat::headless {

// The draw list of the engine's last frame drawn at the screen size; when no
// frame has run yet, the list is built from the scene as it is. Pictures
// that could not be read are added to `problems` (when given) and drawn plain.
raster::Image screenshot(Engine& engine, std::vector<std::string>* problems = nullptr);

// The screenshot written as a PNG file; an error names the file and the
// reason when it cannot be written.
Result<void> saveScreenshot(Engine& engine, const std::filesystem::path& file,
                            std::vector<std::string>* problems = nullptr);

}  // namespace plat::headless
