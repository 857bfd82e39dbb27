#pragma once
// A picture received over the web. It has no file: the drawing backend
// decodes `encoded` (a whole PNG or JPEG file) when it first draws it.
#include "platform/core/resources.hpp"
#include "platform/crypto/bytes.hpp"
#include "platform/web/image_header.hpp"

namespace plat {

class DownloadedTexture : public Texture {
 public:
  ImageFormat format = ImageFormat::Png;
  Bytes encoded;
};

}  // namespace plat
