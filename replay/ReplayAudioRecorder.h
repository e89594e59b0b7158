#pragma once

#include "engine/AudioLayer.h"

class ReplayRecorder;

// Sits between the Engine and the real sound layer and passes everything through,
// telling the replay recorder each answer the game acts on (whether a music stream
// opened), so a playback answers the same.
class ReplayAudioRecorder : public AudioLayer {
 public:
  ReplayAudioRecorder(Audio& inner, ReplayRecorder& recorder) : AudioLayer(inner), recorder_(recorder) {}

  Stream openStream(const std::string& path) override;

 private:
  ReplayRecorder& recorder_;
};
