/*
 * Turns the inner platform's pad events into the key, mouse-button and pointer-motion events they
 * stand for, queued in pending_ and handed out one per pollEvent call. translate sends each raw
 * event on; pad events first pass fromPlayingPad, which can make another pad the playing one and
 * release all the old one held. Arrows and the right button each merge several holders, so an
 * event is queued only when the combined state changes. When the inner queue runs dry,
 * aimFromStick queues at most one pointer motion, and the call after the last queued event ends
 * the poll with false.
 */
#include "app/comforts/GamepadPlatform.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Keys.h"
#include "engine/StandardPad.h"

namespace {
constexpr float kFullThrow = pad::kFullThrow;  // a stick's largest reading
// The largest pixel index, 639 across and 479 down, since one logical unit is two window pixels.
constexpr float kWindowRight = 2 * 320 - 1;    // the pointer's window pixels
constexpr float kWindowBottom = 2 * 240 - 1;

float clampTo(float value, float low, float high) {
  return value < low ? low : value > high ? high : value;
}

// Past the dead zone, rescaled so the stick still reaches 1, and squared so a small
// push aims finely while a full one sweeps.
float aimCurve(float position, float deadZone) {
  const float magnitude = std::fabs(position);
  if (magnitude <= deadZone) return 0.0f;
  // With the dead zone 0.2, a push of 0.6 gives past = 0.4 / 0.8 = 0.5 and eased 0.25; a full push
  // of 1.0 still gives 1.0.
  const float past = (magnitude - deadZone) / (1.0f - deadZone);
  const float eased = past * past;
  return position < 0 ? -eased : eased;
}
}  // namespace

GamepadPlatform::GamepadPlatform(Platform& inner)
    : inner_(inner),
      pointerX_(static_cast<float>(Engine::windowX(Engine::kPointerStartX))),
      pointerY_(static_cast<float>(Engine::windowY(Engine::kPointerStartY))) {}

bool GamepadPlatform::pollEvent(InputEvent& event) {
  for (;;) {
    if (!pending_.empty()) {
      event = pending_.front();
      pending_.pop_front();
      return true;
    }
    // Checked only once pending_ is empty, so the motion aimFromStick queues reaches the caller
    // before this call returns false; the flag is reset so the following call starts a new poll.
    if (pollEnded_) {
      pollEnded_ = false;
      return false;
    }
    InputEvent raw;
    if (inner_.pollEvent(raw)) {
      translate(raw);
    } else {
      // The machine's queue is empty: the stick's aim for the time since the last poll
      // goes in last, then the poll ends.
      aimFromStick();
      pollEnded_ = true;
    }
  }
}

void GamepadPlatform::translate(const InputEvent& raw) {
  switch (raw.type) {
    case InputEvent::kPadAxis:
      if (fromPlayingPad(raw)) moveStick(raw.control, raw.value);
      break;
    case InputEvent::kPadButtonDown:
    case InputEvent::kPadButtonUp:
      if (fromPlayingPad(raw)) pressButton(raw.control, raw.type == InputEvent::kPadButtonDown);
      break;
    // Plugging a pad in takes nothing over; only using it does, through fromPlayingPad.
    case InputEvent::kPadAdded:
      break;
    case InputEvent::kPadRemoved:
      if (raw.pad != playingPad_) break;
      letGoOfEverything();
      playingPad_ = kNoPad;
      // Queued after the releases letGoOfEverything queued, so the layer above sees the keys and
      // buttons come up before the removal.
      pending_.push_back(raw);
      break;
    case InputEvent::kMouseMotion:
      // The mouse places the pointer; the stick carries on from there.
      pointerX_ = raw.x;
      pointerY_ = raw.y;
      pending_.push_back(raw);
      break;
    default:
      pending_.push_back(raw);
      break;
  }
}

bool GamepadPlatform::fromPlayingPad(const InputEvent& raw) {
  if (raw.pad == playingPad_) return true;
  // A stick resting, a button let go: another pad's idle reports take nothing over.
  if (!isUse(raw)) return false;
  // The old pad's releases are queued before the new pad's own event is translated.
  letGoOfEverything();
  playingPad_ = raw.pad;
  return true;
}

bool GamepadPlatform::isUse(const InputEvent& raw) {
  if (raw.type == InputEvent::kPadButtonDown) return true;
  if (raw.type != InputEvent::kPadAxis) return false;
  const bool trigger = raw.control == pad::kLeftTrigger || raw.control == pad::kRightTrigger;
  const float position = std::fabs(static_cast<float>(raw.value) / kFullThrow);
  // Triggers compare the raw reading with 8192; other axes compare the fraction, so a stick
  // reading worth 0.61 of the full throw counts as use and 0.4 does not.
  return trigger ? raw.value > kTriggerPress : position > kWalkPress;
}

void GamepadPlatform::letGoOfEverything() {
  for (int direction = 0; direction < kDirections; ++direction) {
    // Both holders of each arrow are cleared; setWalking queues a key-up only for an arrow that
    // was down, so clearing idle ones queues nothing.
    setWalking(static_cast<Direction>(direction), true, false);
    setWalking(static_cast<Direction>(direction), false, false);
  }
  for (int shooter = 0; shooter < kShooters; ++shooter) setShooter(static_cast<Shooter>(shooter), false);
  if (southHeld_) pushButton(button::kLeft, false);
  southHeld_ = false;
  holdKey(key::kPause, startHeld_, false);
  holdKey(key::kEscape, backHeld_, false);
  aimX_ = 0.0f;
  aimY_ = 0.0f;
}

void GamepadPlatform::moveStick(int axis, int value) {
  // Keeps the fraction within -1..1 whatever the raw end values give, so the walk thresholds and
  // aim curve never see more than a full push.
  const float position = clampTo(static_cast<float>(value) / kFullThrow, -1.0f, 1.0f);
  switch (axis) {
    case pad::kLeftStickX:
      walkAxis(position, kLeft, kRight);
      break;
    case pad::kLeftStickY:  // down is positive
      walkAxis(position, kUp, kDown);
      break;
    case pad::kRightStickX:
      aimX_ = aimCurve(position, kAimDeadZone);
      break;
    case pad::kRightStickY:
      aimY_ = aimCurve(position, kAimDeadZone);
      break;
    case pad::kLeftTrigger:
      setShooter(kLeftTriggerHeld, value > kTriggerPress);
      break;
    case pad::kRightTrigger:
      setShooter(kRightTriggerHeld, value > kTriggerPress);
      break;
    default:
      break;
  }
}

void GamepadPlatform::walkAxis(float position, Direction negative, Direction positive) {
  // Between the two thresholds a direction keeps whatever it had.
  const float magnitude = std::fabs(position);
  // Hysteresis: a push to 0.6 presses the arrow, easing back to 0.4 keeps it down, and only below
  // 0.35 does it come up. The opposite arrow is released by the stick at once, so crossing from
  // left to right never holds both.
  const Direction pushed = position < 0 ? negative : positive;
  const Direction other = position < 0 ? positive : negative;
  setWalking(other, true, false);
  if (magnitude > kWalkPress) setWalking(pushed, true, true);
  if (magnitude < kWalkRelease) setWalking(pushed, true, false);
}

void GamepadPlatform::pressButton(int control, bool down) {
  switch (control) {
    case pad::kSouth:
      // Only a change of state queues a button event, so repeated reports of the same state queue
      // nothing.
      if (down != southHeld_) pushButton(button::kLeft, down);
      southHeld_ = down;
      break;
    case pad::kLeftShoulder:
      setShooter(kLeftShoulderHeld, down);
      break;
    case pad::kRightShoulder:
      setShooter(kRightShoulderHeld, down);
      break;
    case pad::kStart:
      holdKey(key::kPause, startHeld_, down);
      break;
    case pad::kBack:
      holdKey(key::kEscape, backHeld_, down);
      break;
    case pad::kDirectionUp:
      setWalking(kUp, false, down);
      break;
    case pad::kDirectionDown:
      setWalking(kDown, false, down);
      break;
    case pad::kDirectionLeft:
      setWalking(kLeft, false, down);
      break;
    case pad::kDirectionRight:
      setWalking(kRight, false, down);
      break;
    default:
      break;
  }
}

void GamepadPlatform::holdKey(int key, bool& held, bool down) {
  if (down != held) pushKey(key, down);
  held = down;
}

// The right button is down while any trigger or shoulder holds it.
void GamepadPlatform::setShooter(Shooter shooter, bool held) {
  bool before = false;
  // With the left trigger held, pressing the right shoulder queues nothing; letting go of the
  // trigger still queues nothing; letting go of the shoulder then queues the button-up.
  for (bool h : shooters_) before = before || h;
  shooters_[shooter] = held;
  bool after = false;
  for (bool h : shooters_) after = after || h;
  if (after != before) pushButton(button::kRight, after);
}

// An arrow is down while the stick or the direction pad holds it.
void GamepadPlatform::setWalking(Direction direction, bool byStick, bool held) {
  // In the order of Direction, so a direction indexes its arrow key directly.
  static constexpr int kArrows[kDirections] = {key::kUp, key::kRight, key::kDown, key::kLeft};
  const bool before = stickWalks_[direction] || padWalks_[direction];
  (byStick ? stickWalks_ : padWalks_)[direction] = held;
  const bool after = stickWalks_[direction] || padWalks_[direction];
  if (after != before) pushKey(kArrows[direction], after);
}

void GamepadPlatform::aimFromStick() {
  const std::uint32_t now = inner_.ticks();
  const bool deflected = aimX_ != 0.0f || aimY_ != 0.0f;
  if (!deflected || !aiming_) {
    // Time before the stick left its rest moves nothing.
    aiming_ = deflected;
    lastAim_ = now;
    return;
  }
  // Unsigned subtraction gives the right difference even when the millisecond count wraps; the cap
  // keeps a stall from flinging the pointer.
  std::uint32_t step = now - lastAim_;
  if (step > kLongestStep) step = kLongestStep;
  lastAim_ = now;
  // One logical unit is two window pixels.
  const float pixels = 2.0f * kAimSpeed * static_cast<float>(step) * 0.001f;
  const int oldX = static_cast<int>(pointerX_);
  const int oldY = static_cast<int>(pointerY_);
  pointerX_ = clampTo(pointerX_ + aimX_ * pixels, 0.0f, kWindowRight);
  pointerY_ = clampTo(pointerY_ + aimY_ * pixels, 0.0f, kWindowBottom);
  // Compared in whole pixels: a sub-pixel move queues no event, yet the fraction kept in pointerX_
  // and pointerY_ adds up until a pixel is crossed.
  if (static_cast<int>(pointerX_) == oldX && static_cast<int>(pointerY_) == oldY) return;
  InputEvent motion;
  motion.type = InputEvent::kMouseMotion;
  motion.x = static_cast<std::uint16_t>(pointerX_);
  motion.y = static_cast<std::uint16_t>(pointerY_);
  pending_.push_back(motion);
}

void GamepadPlatform::pushKey(int key, bool down) {
  InputEvent event;
  event.type = down ? InputEvent::kKeyDown : InputEvent::kKeyUp;
  event.key = key;
  pending_.push_back(event);
}

void GamepadPlatform::pushButton(int button, bool down) {
  InputEvent event;
  event.type = down ? InputEvent::kButtonDown : InputEvent::kButtonUp;
  event.button = button;
  pending_.push_back(event);
}
