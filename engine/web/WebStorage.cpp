/*
 * Watches a list of files by size and modification time. When any file differs from the last look,
 * it asks the page script to keep each file and then to sync.
 */
#include "engine/web/WebStorage.h"

#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace {
constexpr const char* kGameFolder = "/dezudodi";  // where the page puts data files and saves
}

WebStorage::WebStorage(std::vector<std::string> kept) : kept_(std::move(kept)) {
  // Taking the stamps now means files that are merely present at start do not count as changed on
  // the first check.
  for (const std::string& name : kept_) lastSeen_.push_back(stampOf(name));
}

bool WebStorage::enterGameFolder() { return chdir(kGameFolder) == 0; }

WebStorage::Stamp WebStorage::stampOf(const std::string& name) const {
  Stamp stamp;
  struct stat info {};
  // A missing file yields exists false, so a file appearing or vanishing also counts as a change.
  if (stat(name.c_str(), &info) != 0) return stamp;
  stamp.exists = true;
  stamp.size = static_cast<long long>(info.st_size);
  stamp.seconds = info.st_mtim.tv_sec;
  stamp.nanoseconds = info.st_mtim.tv_nsec;
  return stamp;
}

void WebStorage::saveIfChanged() {
  bool changed = false;
  for (std::size_t i = 0; i < kept_.size(); ++i) {
    const Stamp now = stampOf(kept_[i]);
    if (now != lastSeen_[i]) changed = true;
    lastSeen_[i] = now;
  }
  if (changed) save();
}

void WebStorage::save() {
  for (const std::string& name : kept_) EM_ASM({ Module.dezudodiKeep(UTF8ToString($0)); }, name.c_str());
  EM_ASM(Module.dezudodiSync(););
}
