#pragma once

#include "engine/Audio.h"

class ReplayRecorder;

// Sits between the Engine and the real sound layer and passes everything through,
// telling the replay recorder each answer the game acts on (whether a music stream
// opened), so a playback answers the same.
class ReplayAudioRecorder : public Audio {
 public:
  ReplayAudioRecorder(Audio& inner, ReplayRecorder& recorder) : inner_(inner), recorder_(recorder) {}

  Sample loadSample(const std::string& path) override { return inner_.loadSample(path); }
  void playSample(Sample sample, int rateHz) override { inner_.playSample(sample, rateHz); }
  Stream openStream(const std::string& path) override;
  void playStream(Stream stream, int volume) override { inner_.playStream(stream, volume); }
  void closeStream(Stream stream) override { inner_.closeStream(stream); }

 private:
  Audio& inner_;
  ReplayRecorder& recorder_;
};
