#pragma once

#include <map>

#include "engine/AudioLayer.h"

class ReplayPlatform;

// The sound layer of a playback: sounds go to the playing machine's own sound layer,
// but whether a music stream opened is answered as the recorded session's sound layer
// answered, since the game acts on it. Without a recording of the answers (an older
// replay) the playing machine answers.
class ReplayAudio : public AudioLayer {
 public:
  // `answers` is null when the replay holds no answers.
  ReplayAudio(Audio& inner, ReplayPlatform* answers) : AudioLayer(inner), answers_(answers) {}

  Stream openStream(const std::string& path) override;
  void playStream(Stream stream, int volume) override;
  void closeStream(Stream stream) override;

 private:
  ReplayPlatform* answers_;
  // The game's handles to the inner layer's; 0 where the inner layer could not open
  // a stream the recording says opened.
  std::map<Stream, Stream> streams_;
  Stream lastStream_ = 0;
};
