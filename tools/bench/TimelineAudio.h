#pragma once

#include "engine/AudioLayer.h"

// Passes every call on to the real sound layer and marks on the start-up timeline
// when the last sample is loaded and when the first music stream is open.
class TimelineAudio : public AudioLayer {
 public:
  explicit TimelineAudio(Audio& inner) : AudioLayer(inner) {}

  Sample loadSample(const std::string& path) override;
  Stream openStream(const std::string& path) override;

 private:
  int samplesLoaded_ = 0;
  bool streamOpened_ = false;
};
