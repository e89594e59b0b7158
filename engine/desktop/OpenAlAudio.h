#pragma once

#include <memory>
#include <string>

#include "engine/Audio.h"
#include "engine/al/EffectVoices.h"

// The sound layer on OpenAL Soft, with files decoded by libsndfile. Sound effects
// play from memory on a pool of voices; the music is decoded as it plays and fed to
// its own voice by a small streaming thread, so a slow frame never starves it and
// feeding it never holds up a frame.
class OpenAlAudio : public Audio {
 public:
  // Opens the default output at kSampleRate; null when the machine has no sound.
  static std::unique_ptr<OpenAlAudio> open();
  // Stops the streaming thread and lets go of the device.
  ~OpenAlAudio() override;
  OpenAlAudio(const OpenAlAudio&) = delete;
  OpenAlAudio& operator=(const OpenAlAudio&) = delete;

  Sample loadSample(const std::string& path) override;
  void playSample(Sample sample, int rateHz) override;
  Stream openStream(const std::string& path) override;
  void playStream(Stream stream, int volume) override;
  void closeStream(Stream stream) override;
  void setLevels(float music, float effects) override;

  static constexpr int kVoices = EffectVoices::kVoices;  // sound effects heard at once

 private:
  struct State;
  explicit OpenAlAudio(std::unique_ptr<State> state);

  std::unique_ptr<State> state_;
};
