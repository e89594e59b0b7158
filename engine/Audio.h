#pragma once

#include <string>

// The game's sound layer: what the game needs of a sound back end and no more.
// Handles are small positive numbers; 0 means "none" and every operation accepts
// it and does nothing, so a missing file or a machine without a sound device plays
// silence through the same code path.
class Audio {
 public:
  using Sample = int;
  using Stream = int;

  static constexpr int kSampleRate = 44100;  // Hz: every sample's own rate, and the rate the layer plays at

  virtual ~Audio() = default;

  // Loads a whole sample into memory; 0 when it cannot.
  virtual Sample loadSample(const std::string& path) = 0;
  // Plays the sample once at `rateHz` (its own rate is kSampleRate; other rates shift the pitch).
  virtual void playSample(Sample sample, int rateHz) = 0;
  // Opens a stream that repeats until stopped; 0 when it cannot be opened.
  virtual Stream openStream(const std::string& path) = 0;
  // Starts the stream at `volume` out of 255.
  virtual void playStream(Stream stream, int volume) = 0;
  // Stops the stream at once and releases it; the handle is dead afterwards.
  virtual void closeStream(Stream stream) = 0;

  // The player's volume levels, from 0 (silent) to 1 (as the game plays it): one for
  // the music, one for the effects. Applies at once to what plays and to what
  // starts later. A back end without volumes ignores it.
  virtual void setLevels(float /*music*/, float /*effects*/) {}
};
