#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/Audio.h"

// A sound layer with no device: remembers what would have been heard.
class RecordingAudio : public Audio {
 public:
  struct Playback {
    std::string path;
    int rateHz;
  };

  Sample loadSample(const std::string& path) override;
  void playSample(Sample sample, int rateHz) override;
  Stream openStream(const std::string& path) override;
  void playStream(Stream stream, int volume) override;
  void closeStream(Stream stream) override;
  void setLevels(float music, float effects) override {
    musicLevel = music;
    effectsLevel = effects;
  }

  // Paths that fail to load or open.
  std::set<std::string> missingFiles;

  std::vector<std::string> samplePaths;  // index = handle - 1
  std::vector<Playback> playbacks;
  std::vector<std::string> streamsOpened;  // every open asked for, failed ones too
  int streamsClosed = 0;
  std::string playingStream;  // "" when silent
  int streamVolume = 0;
  float musicLevel = 1.0f;
  float effectsLevel = 1.0f;

 private:
  std::vector<std::string> streamPaths_;  // index = handle - 1
};
