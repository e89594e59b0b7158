#pragma once

#include <string>

// What may be handed to a loader. A loader opens a path and reads until it is done, so
// a pipe in a data file's place blocks start-up, a device never ends, and an image
// header declaring 65535 x 65535 pixels makes the image loader allocate gigabytes:
// such files count as missing.
class DataFile {
 public:
  // No picture of the game comes near this; a texture this size is 64 MB.
  static constexpr int kMaxImageSide = 4096;  // pixels

  // A regular file (or a link to one), found without waiting on anything.
  static bool isPlainFile(const std::string& path);
  // Such a file opened for reading, or -1: errno ENOENT when nothing is there,
  // EINVAL when something other than a regular file is.
  static int openPlain(const std::string& path);
  // A plain file holding a TGA image whose header declares at least one and at most
  // `maxSide` pixels each way.
  static bool imageFits(const std::string& path, int maxSide);

  // Names the folder the data files are installed in, looked in for any data file the
  // working directory does not hold; "" for none. The launcher gives it in
  // kFolderVariable, so the player's folder keeps only the player's own files.
  static constexpr const char* kFolderVariable = "DEZUDODI_DATA_DIR";
  static void useInstalledFolder(const std::string& folder);
  // Where to open the data file `name` (a path inside the data folder): the working
  // directory's when it has anything there (a picture the player put there wins), else
  // the installed folder's when it has one, else `name` itself, for the loader to say
  // what is missing.
  static std::string locate(const std::string& name);
};
