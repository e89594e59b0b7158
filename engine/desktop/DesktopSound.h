#pragma once

#include <memory>

#include "engine/desktop/OpenAlAudio.h"
#include "engine/headless/SilentAudio.h"

// The desktop's sound layer: OpenAL Soft where the machine has sound, and where it
// has none the game plays in silence.
//
// Open it on the main thread after the window: SDL and the sound libraries both read
// and set the environment while they start, and doing that from two threads at once
// crashed the game now and then before its window opened.
class DesktopSound {
 public:
  DesktopSound() : device_(OpenAlAudio::open()) {}

  Audio& audio() { return device_ ? static_cast<Audio&>(*device_) : silence_; }

 private:
  SilentAudio silence_;
  std::unique_ptr<OpenAlAudio> device_;
};
