#pragma once

#include <memory>
#include <string>

#include "engine/Audio.h"

// The sound layer in the browser. Effects play through emscripten's OpenAL on a
// pool of voices, at their rate like on the desktop. Music is decoded by the
// browser itself (web_music.js) into one buffer that loops with no gap, so nothing
// needs a thread. Neither waits in the package the page preloads: their files come
// from the site when first asked for, and in the background (web_files.js), so the
// menu shows before any sound has arrived. Browsers hold all sound back until the
// player first clicks or presses a key; the page resumes it then.
class BrowserAudio : public Audio {
 public:
  // Null when the browser gives no audio context: the game then plays in silence.
  static std::unique_ptr<BrowserAudio> open();
  ~BrowserAudio() override;
  BrowserAudio(const BrowserAudio&) = delete;
  BrowserAudio& operator=(const BrowserAudio&) = delete;

  Sample loadSample(const std::string& path) override;
  void playSample(Sample sample, int rateHz) override;
  Stream openStream(const std::string& path) override;
  void playStream(Stream stream, int volume) override;
  void closeStream(Stream stream) override;
  void setLevels(float music, float effects) override;


 private:
  struct State;
  explicit BrowserAudio(std::unique_ptr<State> state);

  std::unique_ptr<State> state_;
};
