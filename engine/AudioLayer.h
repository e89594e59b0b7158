#pragma once

#include <string>

#include "engine/Audio.h"

// A layer on the Audio seam that passes every call on to the sound layer below it.
// A layer that changes one call (noting or answering whether a stream opened, a
// timeline mark) derives from this and overrides just that call, so a call added to
// the seam, such as the player's volume levels, reaches the sound layer through
// every layer.
class AudioLayer : public Audio {
 public:
  explicit AudioLayer(Audio& inner) : inner_(inner) {}

  Sample loadSample(const std::string& path) override { return inner_.loadSample(path); }
  void playSample(Sample sample, int rateHz) override { inner_.playSample(sample, rateHz); }
  Stream openStream(const std::string& path) override { return inner_.openStream(path); }
  void playStream(Stream stream, int volume) override { inner_.playStream(stream, volume); }
  void closeStream(Stream stream) override { inner_.closeStream(stream); }
  void setLevels(float music, float effects) override { inner_.setLevels(music, effects); }

 protected:
  Audio& inner() const { return inner_; }

 private:
  Audio& inner_;
};
