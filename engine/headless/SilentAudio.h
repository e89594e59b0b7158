#pragma once

#include "engine/Audio.h"

// The sound layer of a machine without sound: loads nothing, plays nothing.
class SilentAudio : public Audio {
 public:
  Sample loadSample(const std::string&) override { return 0; }
  void playSample(Sample, int) override {}
  Stream openStream(const std::string&) override { return 0; }
  void playStream(Stream, int) override {}
  void closeStream(Stream) override {}
};
