/*
 * Builds a virtual joystick shaped like SDL's standard game controller and opens it. While it is
 * open, press and move set its buttons and axes; unplug closes and detaches it, and after that
 * each of those calls does nothing. The destructor unplugs, so a pad that goes out of scope looks
 * unplugged to the game.
 */
#include "VirtualPad.h"

VirtualPad::VirtualPad() {
  SDL_VirtualJoystickDesc description = {};
  description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  description.naxes = SDL_CONTROLLER_AXIS_MAX;
  // Buttons run from SDL's first up to the direction pad's right, and each mask sets one bit per
  // button or axis, so every one of them is marked present.
  description.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
  description.button_mask = (1u << description.nbuttons) - 1;
  description.axis_mask = (1u << description.naxes) - 1;
  description.name = "test pad";
  const int device = SDL_JoystickAttachVirtualEx(&description);
  // On failure joystick_ stays null, so attached() reports false and press, move and unplug do
  // nothing.
  if (device < 0) return;
  joystick_ = SDL_JoystickOpen(device);
  // A trigger rests at the bottom of its travel, not in the middle.
  move(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
  move(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
}

VirtualPad::~VirtualPad() {
  unplug();
}

void VirtualPad::press(SDL_GameControllerButton button, bool down) {
  if (joystick_ != nullptr) SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
}

void VirtualPad::move(SDL_GameControllerAxis axis, int value) {
  if (joystick_ != nullptr) SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(value));
}

void VirtualPad::unplug() {
  if (joystick_ == nullptr) return;
  // The instance ID has to be read before closing, because the handle is gone afterwards.
  const SDL_JoystickID instance = SDL_JoystickInstanceID(joystick_);
  SDL_JoystickClose(joystick_);
  joystick_ = nullptr;
  // Detaching goes by the device's place in SDL's list.
  for (int device = 0; device < SDL_NumJoysticks(); ++device)
    if (SDL_JoystickGetDeviceInstanceID(device) == instance) SDL_JoystickDetachVirtual(device);
}
