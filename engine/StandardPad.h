#pragma once

// The game's own names for the controls of a standard gamepad: four face buttons
// by compass point, two shoulders, two triggers, back and start, the direction pad
// and two sticks. Every back end speaks them in its pad events (InputEvent's
// kPadButtonDown/Up and kPadAxis, `control` one of these, `pad` which pad): the
// desktop's from SDL 2's game-controller mappings, so each known pad means the same.
// The button numbers are those of the browser's "standard" gamepad layout, so its
// back end can hand them on as they come.
namespace pad {
enum Button : int {
  kSouth = 0,  // the bottom face button
  kEast = 1,
  kWest = 2,
  kNorth = 3,
  kLeftShoulder = 4,
  kRightShoulder = 5,
  // 6 and 7 are the triggers in the browser's layout; here they are axes.
  kBack = 8,
  kStart = 9,
  kLeftStickPress = 10,
  kRightStickPress = 11,
  kDirectionUp = 12,
  kDirectionDown = 13,
  kDirectionLeft = 14,
  kDirectionRight = 15,
  kGuide = 16,
  kButtonCount = 17,
};

// Sticks read -32767 (left, up) to 32767 (right, down); triggers 0 (at rest) to 32767.
enum Axis : int {
  kLeftStickX = 0,
  kLeftStickY = 1,
  kRightStickX = 2,
  kRightStickY = 3,
  kLeftTrigger = 4,
  kRightTrigger = 5,
  kAxisCount = 6,
};

constexpr int kFullThrow = 32767;  // a stick's or a trigger's reading pushed all the way
}  // namespace pad
