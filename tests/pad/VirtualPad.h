#pragma once

#include <SDL.h>

// A standard pad made by SDL's virtual joystick: SDL maps it as a game controller
// whose buttons and axes are SDL's own in their order, so each control can be set.
class VirtualPad {
 public:
  VirtualPad();
  ~VirtualPad();
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  bool attached() const { return joystick_ != nullptr; }
  void press(SDL_GameControllerButton button, bool down);
  // Sticks -32768..32767; triggers -32768 (at rest) to 32767, as the joystick reads
  // them before the mapping.
  void move(SDL_GameControllerAxis axis, int value);
  void unplug();

 private:
  SDL_Joystick* joystick_ = nullptr;
};
