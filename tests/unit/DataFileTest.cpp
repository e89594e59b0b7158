// Data files in the way: only a regular file reaches a loader, and an image only when
// its header declares a size a texture can hold.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "ScratchDir.h"
#include "engine/DataFile.h"
#include "engine/Font.h"

namespace {

// An uncompressed true-colour TGA header declaring `width` x `height`, then `pixels` bytes.
std::string tga(int width, int height, std::size_t pixels) {
  std::string bytes(18, '\0');
  bytes[2] = 2;
  bytes[12] = static_cast<char>(width & 0xff);
  bytes[13] = static_cast<char>(width >> 8);
  bytes[14] = static_cast<char>(height & 0xff);
  bytes[15] = static_cast<char>(height >> 8);
  bytes[16] = 32;
  return bytes + std::string(pixels, '\x7f');
}

void write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

struct Case {
  const char* what;
  const char* path;
  bool plain;  // may reach a loader at all
  bool fits;   // may reach the image loader
};

const Case kCases[] = {
    {"a sprite", "sprite.tga", true, true},
    {"the largest allowed", "largest.tga", true, true},
    {"65535 x 65535 declared in 4 KB", "huge.tga", true, false},
    {"one pixel too wide", "wide.tga", true, false},
    {"no pixels", "empty-size.tga", true, false},
    {"header cut short", "short.tga", true, false},
    {"a pipe", "pipe.tga", false, false},
    {"a folder", "folder.tga", false, false},
    {"a device", "/dev/zero", false, false},
    {"missing", "missing.tga", false, false},
    {"a link to a sprite", "link.tga", true, true},
    {"a link to a pipe", "pipe-link.tga", false, false},
};

TEST(DataFile, OnlyRegularFilesAndImagesOfASaneSizeReachTheLoaders) {
  ScratchDir dir;
  write("sprite.tga", tga(16, 16, 16 * 16 * 4));
  write("largest.tga", tga(DataFile::kMaxImageSide, 1, 64));
  write("huge.tga", tga(65535, 65535, 4096));
  write("wide.tga", tga(DataFile::kMaxImageSide + 1, 1, 64));
  write("empty-size.tga", tga(0, 16, 64));
  write("short.tga", tga(16, 16, 0).substr(0, 13));
  ASSERT_EQ(mkfifo("pipe.tga", 0600), 0);
  ASSERT_EQ(mkdir("folder.tga", 0700), 0);
  ASSERT_EQ(symlink("sprite.tga", "link.tga"), 0);
  ASSERT_EQ(symlink("pipe.tga", "pipe-link.tga"), 0);
  for (const Case& c : kCases) {
    EXPECT_EQ(DataFile::isPlainFile(c.path), c.plain) << c.what;
    EXPECT_EQ(DataFile::imageFits(c.path, DataFile::kMaxImageSide), c.fits) << c.what;
  }
  // A texture limit below the sane cap is kept too.
  EXPECT_FALSE(DataFile::imageFits("sprite.tga", 8));
}

TEST(DataFile, APipeInTheFontsPlaceIsMissingAndDoesNotBlock) {
  ScratchDir dir;
  ASSERT_EQ(mkfifo("font.glf", 0600), 0);
  Font font;
  EXPECT_FALSE(font.load("font.glf", 1));  // a blocking open would never return
  EXPECT_FALSE(font.loaded());
}

// Where a data file is read from: the working directory first, then the installed folder.
TEST(DataFile, TheWorkingDirectoryWinsOverTheInstalledFolder) {
  ScratchDir dir;
  ASSERT_EQ(mkdir("work", 0700), 0);
  ASSERT_EQ(mkdir("installed", 0700), 0);
  ASSERT_EQ(mkdir("installed/images", 0700), 0);
  ASSERT_EQ(mkdir("work/images", 0700), 0);
  write("installed/images/both.tga", "installed");
  write("work/images/both.tga", "the player's own");
  write("installed/images/installed.tga", "installed");
  write("work/images/work.tga", "the player's own");
  ASSERT_EQ(mkfifo("work/images/pipe.tga", 0600), 0);
  write("installed/images/pipe.tga", "installed");
  ASSERT_EQ(symlink("/nowhere/images/gone.tga", "work/images/gone.tga"), 0);
  write("installed/images/gone.tga", "installed");
  const std::string installed = dir.path() + "/installed";
  ASSERT_EQ(chdir("work"), 0);

  struct Located {
    const char* name;
    std::string withFolder;  // what is opened with the installed folder named
  };
  const Located cases[] = {
      {"images/both.tga", "images/both.tga"},
      {"images/work.tga", "images/work.tga"},
      {"images/installed.tga", installed + "/images/installed.tga"},
      // Whatever the player put there is theirs, and its loader says what is wrong with it.
      {"images/pipe.tga", "images/pipe.tga"},
      // A link an old version left, into a folder since removed.
      {"images/gone.tga", installed + "/images/gone.tga"},
      {"images/nowhere.tga", "images/nowhere.tga"},
  };
  for (const Located& c : cases) {
    DataFile::useInstalledFolder(installed);
    EXPECT_EQ(DataFile::locate(c.name), c.withFolder) << c.name;
    DataFile::useInstalledFolder("");
    EXPECT_EQ(DataFile::locate(c.name), c.name) << c.name << ", with no installed folder";
  }
}

}  // namespace
