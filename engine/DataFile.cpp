#include "engine/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/LittleEndian.h"

namespace {

constexpr int kTgaHeaderBytes = 18;
constexpr int kTgaWidthAt = 12;  // little-endian 16-bit width, then height
constexpr int kTgaHeightAt = 14;

}  // namespace

// Opened without blocking: a pipe with no writer would block a plain open.
int DataFile::openPlain(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

namespace {

std::string& installedFolder() {
  static std::string folder;
  return folder;
}

// Anything at the path, a link only when it leads somewhere: a link left dangling by a
// removed install hides nothing.
bool somethingAt(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

}  // namespace

bool DataFile::isPlainFile(const std::string& path) {
  const int fd = openPlain(path);
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool DataFile::imageFits(const std::string& path, int maxSide) {
  const int fd = openPlain(path);
  if (fd < 0) return false;
  unsigned char header[kTgaHeaderBytes];
  const bool read = pread(fd, header, sizeof header, 0) == static_cast<ssize_t>(sizeof header);
  close(fd);
  if (!read) return false;
  const int width = LittleEndian::read16(header + kTgaWidthAt);
  const int height = LittleEndian::read16(header + kTgaHeightAt);
  return width >= 1 && width <= maxSide && height >= 1 && height <= maxSide;
}

void DataFile::useInstalledFolder(const std::string& folder) {
  installedFolder() = folder;
}

std::string DataFile::locate(const std::string& name) {
  if (somethingAt(name) || installedFolder().empty()) return name;
  const std::string installed = installedFolder() + "/" + name;
  return somethingAt(installed) ? installed : name;
}
