#pragma once

#include <string>

// One image file decoded by stb_image into RGBA bytes, bottom row first as OpenGL
// takes them: the one image loader of the desktop's and the browser's graphics.
class StbImage {
 public:
  explicit StbImage(const std::string& path);
  ~StbImage();
  StbImage(const StbImage&) = delete;
  StbImage& operator=(const StbImage&) = delete;

  bool loaded() const { return pixels_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }
  const unsigned char* pixels() const { return pixels_; }

 private:
  unsigned char* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};
