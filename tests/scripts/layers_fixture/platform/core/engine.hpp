#pragma once

namespace plat {

int engineFrames();

}  // namespace plat
