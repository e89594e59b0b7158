#include "engine/web/StbImage.h"

// The game's images are all TGA; the rest of the decoder is left out.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_TGA
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb_image.h>

namespace {
constexpr int kRgba = 4;  // bytes per decoded pixel
}

StbImage::StbImage(const std::string& path) {
  // stb_image hands over the top row first whatever the file holds.
  stbi_set_flip_vertically_on_load(1);
  int channels = 0;
  pixels_ = stbi_load(path.c_str(), &width_, &height_, &channels, kRgba);
}

StbImage::~StbImage() { stbi_image_free(pixels_); }
