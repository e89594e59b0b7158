// The game's images decode to the same pixels through stb_image, the loader both
// builds now use, as through DevIL, the desktop's loader before it: every image in
// the data folder, RGBA, rows bottom first as OpenGL is handed them.

#include <IL/il.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "DataPaths.h"
#include "engine/image/StbImage.h"

namespace {

// As DevIL's OpenGL helper handed a picture over: RGBA bytes, the bottom row first.
bool decodeWithDevIL(const std::string& path, int& width, int& height, std::vector<unsigned char>& rgba) {
  ILuint name = 0;
  ilGenImages(1, &name);
  ilBindImage(name);
  const bool loaded = ilLoadImage(path.c_str()) == IL_TRUE;
  if (loaded) {
    ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE);
    width = ilGetInteger(IL_IMAGE_WIDTH);
    height = ilGetInteger(IL_IMAGE_HEIGHT);
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    const unsigned char* data = ilGetData();
    rgba.assign(data, data + row * height);
    if (ilGetInteger(IL_IMAGE_ORIGIN) == IL_ORIGIN_UPPER_LEFT) {
      std::vector<unsigned char> flipped(rgba.size());
      for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[y * row], &rgba[(height - 1 - y) * row], row);
      rgba.swap(flipped);
    }
  }
  ilDeleteImages(1, &name);
  return loaded;
}

TEST(ImageDecoders, EveryImageDecodesToTheSamePixelsThroughStbImageAsThroughDevIL) {
  ilInit();
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(DEZUDODI_DATA_DIR))
    if (entry.path().extension() == ".tga") paths.push_back(entry.path().string());
  paths.push_back(fixturePath("orientation.tga"));
  ASSERT_GT(paths.size(), 1u);
  int identical = 0;
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    int width = 0;
    int height = 0;
    std::vector<unsigned char> devil;
    ASSERT_TRUE(decodeWithDevIL(path, width, height, devil));
    const StbImage stb(path);
    ASSERT_TRUE(stb.loaded());
    ASSERT_EQ(stb.width(), width);
    ASSERT_EQ(stb.height(), height);
    int differing = 0;
    for (std::size_t i = 0; i < devil.size(); i += 4)
      differing += std::memcmp(&devil[i], stb.pixels() + i, 4) != 0;
    EXPECT_EQ(differing, 0) << "pixels differ";
    identical += differing == 0;
  }
  std::printf("%d of %zu images decode to the same pixels both ways\n", identical, paths.size());
}

}  // namespace
