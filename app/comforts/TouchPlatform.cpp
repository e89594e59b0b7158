/*
 * Turns the inner platform's finger events into pointer moves and button presses, passing other
 * events through. A poll runs from startPoll until pending_ and the inner platform are both empty;
 * translate queues derived events in between, and pushButton holds back a release whose press came
 * in the same poll.
 */
#include "app/comforts/TouchPlatform.h"

bool TouchPlatform::pollEvent(InputEvent& event) {
  if (!inPoll_) startPoll();
  for (;;) {
    if (!pending_.empty()) {
      event = pending_.front();
      pending_.pop_front();
      return true;
    }
    InputEvent raw;
    // One raw event may yield none or several queued events, so pulling goes on until something is
    // queued or the machine has nothing left.
    if (!inner_.pollEvent(raw)) {
      inPoll_ = false;
      return false;
    }
    translate(raw);
  }
}

void TouchPlatform::translate(const InputEvent& raw) {
  switch (raw.type) {
    case InputEvent::kFingerDown:
      fingerDown(raw);
      break;
    case InputEvent::kFingerMotion:
      fingerMoved(raw);
      break;
    case InputEvent::kFingerUp:
      fingerUp(raw);
      break;
    case InputEvent::kButtonDown:
    case InputEvent::kButtonUp:
      // A right button from below is not passed through: setRight merges it with the shooting
      // fingers, so the game sees one press while either holds it.
      if (raw.button == button::kRight) {
        rightFromBelow_ = raw.type == InputEvent::kButtonDown;
        setRight();
        break;
      }
      pending_.push_back(raw);
      break;
    default:
      pending_.push_back(raw);
      break;
  }
}

void TouchPlatform::fingerDown(const InputEvent& raw) {
  if (leading_) {
    ++shootingFingers_;
    setRight();
    return;
  }
  leading_ = true;
  leadingFinger_ = raw.control;
  pushMotion(raw);
  // While the right button is held from below, the first finger only aims: the pointer moves, no
  // left press.
  leftByFinger_ = !rightFromBelow_;
  if (leftByFinger_) pushButton(button::kLeft, true);
}

void TouchPlatform::fingerMoved(const InputEvent& raw) {
  if (leading_ && raw.control == leadingFinger_) pushMotion(raw);
}

void TouchPlatform::fingerUp(const InputEvent& raw) {
  if (leading_ && raw.control == leadingFinger_) {
    pushMotion(raw);
    leading_ = false;
    if (leftByFinger_) pushButton(button::kLeft, false);
    leftByFinger_ = false;
    return;
  }
  if (shootingFingers_ > 0) --shootingFingers_;
  setRight();
}

void TouchPlatform::setRight() {
  const bool held = rightFromBelow_ || shootingFingers_ > 0;
  // Only changes are sent: a second shooting finger keeps held true, so no second press.
  if (held == rightHeld_) return;
  rightHeld_ = held;
  pushButton(button::kRight, held);
}

void TouchPlatform::pushMotion(const InputEvent& raw) {
  InputEvent motion;
  motion.type = InputEvent::kMouseMotion;
  motion.x = raw.x;
  motion.y = raw.y;
  pending_.push_back(motion);
}

void TouchPlatform::pushButton(int button, bool down) {
  InputEvent event;
  event.type = down ? InputEvent::kButtonDown : InputEvent::kButtonUp;
  event.button = button;
  if (down) {
    pressedThisPoll_[button] = true;
    pending_.push_back(event);
  } else if (pressedThisPoll_[button]) {
    nextPoll_.push_back(event);
  } else {
    pending_.push_back(event);
  }
}

void TouchPlatform::startPoll() {
  inPoll_ = true;
  for (bool& pressed : pressedThisPoll_) pressed = false;
  // Releases held back from the last poll go first.
  pending_.swap(nextPoll_);
  nextPoll_.clear();
}
