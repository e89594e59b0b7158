#include "engine/image/StbImage.h"

// The game's images are TGA, shipped to the browser as PNG; the rest of the decoder
// is left out.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_TGA
#define STBI_ONLY_PNG
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb_image.h>

namespace {
constexpr int kRgba = 4;  // bytes per decoded pixel

// The browser's package holds each picture compressed, as "name.png" for "name.tga".
std::string packedName(const std::string& path) {
  const std::string tga = ".tga";
  if (path.size() < tga.size() || path.compare(path.size() - tga.size(), tga.size(), tga) != 0) return path;
  return path.substr(0, path.size() - tga.size()) + ".png";
}
}  // namespace

StbImage::StbImage(const std::string& path) {
  // stb_image hands over the top row first whatever the file holds.
  stbi_set_flip_vertically_on_load(1);
  int channels = 0;
  pixels_ = stbi_load(packedName(path).c_str(), &width_, &height_, &channels, kRgba);
  if (pixels_ == nullptr) pixels_ = stbi_load(path.c_str(), &width_, &height_, &channels, kRgba);
}

StbImage::~StbImage() { stbi_image_free(pixels_); }
