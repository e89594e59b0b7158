#include "replay/ReplayAudio.h"

#include "replay/ReplayPlatform.h"

Audio::Stream ReplayAudio::openStream(const std::string& path) {
  const Stream below = inner().openStream(path);
  bool opened = below != 0;
  // A question the recording did not see keeps the playing machine's answer (and
  // counts as straying).
  if (answers_ != nullptr) answers_->nextAnswer(opened);
  if (!opened) {
    inner().closeStream(below);
    return 0;
  }
  streams_[++lastStream_] = below;
  return lastStream_;
}

void ReplayAudio::playStream(Stream stream, int volume) {
  const auto found = streams_.find(stream);
  if (found != streams_.end()) inner().playStream(found->second, volume);
}

void ReplayAudio::closeStream(Stream stream) {
  const auto found = streams_.find(stream);
  if (found == streams_.end()) return;
  inner().closeStream(found->second);
  streams_.erase(found);
}
