#include "behaviour/Talker.h"

#include <cmath>

#include "behaviour/Message.h"
#include "behaviour/StrideDirections.inc"
#include "engine/Random.h"

Talker::Talker(int spriteBase, int x, int y, bool startProtected, const Pace& pace)
    : Human(spriteBase, x, y, startProtected), pace_(pace) {}

Talker::Stride Talker::drawStride() {
  // The sine and cosine of step * kAngleStep, from a table: C libraries disagree in
  // their last bit, and every build must walk the same.
  const int step = Random::draw() % kAngleSteps;
  const int first = Random::draw() % kStrideSpread;
  const int length = first + Random::draw() % kStrideSpread + kStrideMinimum;
  return {static_cast<float>(kStrideSines[step] * length), static_cast<float>(kStrideCosines[step] * length),
          length};
}

float Talker::drawChatTimer() const {
  return static_cast<float>(Random::draw() % pace_.chatSpread) * 0.1f + pace_.chatMinimum;
}

bool Talker::coinOdd() {
  return (Random::draw() & 1) != 0;
}

void Talker::say(int icon, const std::string& line) {
  showEmote(icon);
  talkState = kPending;
  actionTimer = kReplyDelay;
  chatTimer = drawChatTimer();
  pendingMessage = line;
  moveTo(x, y);
  if (Human* listener = partner.get()) face(listener->x, listener->y);
}

bool Talker::acceptFrom(Human* sender) {
  // Taken by somebody else: the line is dropped without a sign.
  if (partner.isSet() && !partner.refersTo(sender)) return false;
  partner = sender;
  return true;
}

bool Talker::talkStep(float dt) {
  actionTimer -= dt;
  if (actionTimer >= 0.0f) return true;
  switch (talkState) {
    case kIdle:
      wander();
      break;
    case kPending:
      talkState = kHolding;
      message::handOver(partner, pendingMessage, this);
      actionTimer = kHoldTime;
      break;
    case kHolding:
      if (!endHold()) return false;
      // The timer stays below 0: the next frame brings a walking decision.
      talkState = kIdle;
      partner.reset();
      break;
  }
  return true;
}

void Talker::wander() {
  Stride stride = drawStride();
  steer(stride);
  moveTo(x + stride.dx, y + stride.dy);
  // Added, not set: the overshoot below 0 carries over.
  actionTimer += static_cast<float>(Random::draw() % 1024) / pace_.restScale +
                 static_cast<float>(stride.length) / speed + kRestMinimum;
}
