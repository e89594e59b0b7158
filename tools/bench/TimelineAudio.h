#pragma once

#include "engine/Audio.h"

// Passes every call on to the real sound layer and marks on the start-up timeline
// when the last sample is loaded and when the first music stream is open.
class TimelineAudio : public Audio {
 public:
  explicit TimelineAudio(Audio& inner) : inner_(inner) {}

  Sample loadSample(const std::string& path) override;
  void playSample(Sample sample, int rateHz) override { inner_.playSample(sample, rateHz); }
  Stream openStream(const std::string& path) override;
  void playStream(Stream stream, int volume) override { inner_.playStream(stream, volume); }
  void closeStream(Stream stream) override { inner_.closeStream(stream); }

 private:
  Audio& inner_;
  int samplesLoaded_ = 0;
  bool streamOpened_ = false;
};
