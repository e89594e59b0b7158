#include "behaviour/Civvie.h"

#include <cmath>

#include "behaviour/Krasnyk.h"
#include "behaviour/Message.h"
#include "engine/DataFiles.h"
#include "engine/Globals.h"
#include "engine/Random.h"
#include "scenes/Game.h"
#include "scenes/Ground.h"
#include "scenes/Scene.h"

namespace {
float drawChatTimer() {
  return static_cast<float>(Random::draw() % Civvie::kChatSpread) * 0.1f + Civvie::kChatMinimum;
}

bool coinOdd() {
  return (Random::draw() & 1) != 0;
}

// Courtship fails once a Game holds this many civilians; outside a Game it never does.
bool crowded() {
  return g_game != nullptr && g_game->civvieCount >= Civvie::kPopulationLimit;
}
}  // namespace

Civvie::Civvie(int x, int y, bool startProtected)
    : Human(sprite::kCivvieFamily, x, y, startProtected), chatTimer(drawChatTimer()) {
  speed = kSpeed;
}

Civvie* Civvie::findFreeCivvie(const Human& seeker) {
  for (Entity* entity : g_scene->entities) {
    auto* civvie = dynamic_cast<Civvie*>(entity);
    if (civvie == nullptr || civvie == &seeker || civvie->partner.isSet()) continue;
    const float dx = civvie->x - seeker.x;
    const float dy = civvie->y - seeker.y;
    if (std::sqrt(dx * dx + dy * dy) < kTalkDistance) return civvie;
  }
  return nullptr;
}

Civvie::Stride Civvie::drawStride() {
  const double angle = (Random::draw() % kAngleSteps) * kAngleStep;
  const int first = Random::draw() % kStrideSpread;
  const int length = first + Random::draw() % kStrideSpread + kStrideMinimum;
  return {static_cast<float>(std::sin(angle) * length), static_cast<float>(std::cos(angle) * length), length};
}

void Civvie::say(int icon, const std::string& line) {
  showEmote(icon);
  talkState = kPending;
  actionTimer = kReplyDelay;
  chatTimer = drawChatTimer();
  pendingMessage = line;
  moveTo(x, y);
  if (Human* listener = partner.get()) face(listener->x, listener->y);
}

bool Civvie::update(float dt) {
  chatTimer -= dt;
  if (chatTimer < 0.0f) openConversation();
  if (!talkStep(dt)) return false;
  return Human::update(dt);
}

void Civvie::openConversation() {
  Civvie* found = findFreeCivvie(*this);
  // Kept even when nobody is near: the search goes on every frame until it finds one.
  partner = found;
  if (found == nullptr) return;
  const int r = Random::draw() % 16;
  if (r < 8) {
    say(sprite::kIconHeart, message::kLove);
  } else if (r < 12) {
    say(coinOdd() ? sprite::kIconSmiley : sprite::kIconSad, message::kHi);
  } else {
    say(coinOdd() ? sprite::kIconHammerAndSickle : sprite::kIconFlag, message::kIdeology);
  }
}

bool Civvie::talkStep(float dt) {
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
      if (pendingMessage == message::kTransform) {
        convert();
        return false;
      }
      // The timer stays below 0: the next frame brings a walking decision.
      talkState = kIdle;
      partner.reset();
      break;
  }
  return true;
}

void Civvie::wander() {
  Stride stride = drawStride();
  if (g_game != nullptr) {
    // Strides toward an edge turn back half the time; the Menu's strip has no edges to fear.
    const Ground& ground = *g_scene->ground;
    if (x + stride.dx < ground.left() + kSideTurnBack && stride.dx < 0.0f && coinOdd())
      stride.dx = -stride.dx;
    if (x + stride.dx > ground.right() - kSideTurnBack && stride.dx > 0.0f && coinOdd())
      stride.dx = -stride.dx;
    if (y + stride.dy < ground.bottom() + kBottomTurnBack && stride.dy < 0.0f && coinOdd())
      stride.dy = -stride.dy;
    if (y + stride.dy > ground.top() - kTopTurnBack && stride.dy > 0.0f && coinOdd()) stride.dy = -stride.dy;
  }
  moveTo(x + stride.dx, y + stride.dy);
  // Added, not set: the overshoot below 0 carries over.
  actionTimer += static_cast<float>(Random::draw() % 1024) / kRestScale +
                 static_cast<float>(stride.length) / speed + kRestMinimum;
}

bool Civvie::acceptFrom(Human* sender) {
  // Taken by somebody else: the line is dropped without a sign.
  if (partner.isSet() && !partner.refersTo(sender)) return false;
  partner = sender;
  return true;
}

void Civvie::receive(std::string line, Human* sender) {
  // The courtship's later lines come from whoever is courting, partner or not; they
  // need a partner to turn to and, at the end, to be born beside.
  if (line == message::kLove2 || line == message::kLove3 || line == message::kLove4) {
    if (partner.get() == nullptr) return;
    if (line == message::kLove2)
      say(sprite::kIconHeart, message::kLove3);
    else if (line == message::kLove3)
      say(sprite::kIconHeart, message::kLove4);
    else
      giveBirth();
    return;
  }
  if (!answers(line)) {
    Human::receive(line, nullptr);
    return;
  }
  if (!acceptFrom(sender)) return;
  answer(line);
}

bool Civvie::answers(const std::string& line) {
  static const char* const kHeard[] = {message::kLove,       message::kCashLove,        message::kWhatLove,
                                       message::kHi,         message::kIdeology,        message::kIdeology2,
                                       message::kKrasnykHi,  message::kKrasnykUs2,      message::kKrasnykUs4,
                                       message::kKrasnykUs6, message::kKrasnykTransform};
  for (const char* heard : kHeard)
    if (line == heard) return true;
  return false;
}

void Civvie::answer(const std::string& line) {
  if (line == message::kLove) {
    answerLove();
  } else if (line == message::kCashLove) {
    answerCashLove();
  } else if (line == message::kWhatLove) {
    say(sprite::kIconSad, message::kNone);
  } else if (line == message::kHi) {
    say(coinOdd() ? sprite::kIconSmiley : sprite::kIconSad, message::kNone);
  } else if (line == message::kIdeology) {
    if (coinOdd())
      say(coinOdd() ? sprite::kIconHammerAndSickle : sprite::kIconFlag, message::kIdeology2);
    else
      say(sprite::kIconQuestion, message::kNone);
  } else if (line == message::kIdeology2) {
    if (coinOdd())
      say(coinOdd() ? sprite::kIconSad : sprite::kIconExclamation, message::kNone);
    else
      say(sprite::kIconSmiley, message::kNone);
  } else if (line == message::kKrasnykHi) {
    answerKrasnykHi();
  } else if (line == message::kKrasnykUs2) {
    say(sprite::kIconQuestion, message::kKrasnykUs3);
  } else if (line == message::kKrasnykUs4) {
    say(sprite::kIconExclamation, message::kKrasnykUs5);
  } else if (line == message::kKrasnykUs6) {
    say(sprite::kIconQuestion, message::kKrasnykAccept);
  } else if (line == message::kKrasnykTransform) {
    converting = true;
    say(sprite::kIconHammerAndSickle, message::kTransform);
  }
}

void Civvie::answerLove() {
  const int r = Random::draw() % 16;
  if (r <= 6) {
    if (crowded())
      say(sprite::kIconSad, message::kWhatLove);
    else
      say(sprite::kIconHeart, message::kLove2);
  } else if (r <= 8) {
    say(sprite::kIconMoney, message::kCashLove);
  } else if (r <= 10) {
    say(sprite::kIconQuestion, message::kWhatLove);
  } else if (r <= 12) {
    say(sprite::kIconExclamation, message::kWhatLove);
  } else {
    say(sprite::kIconSmiley, message::kWhatLove);
  }
}

void Civvie::answerCashLove() {
  // At the limit no coin is tossed.
  if (!crowded() && coinOdd())
    say(sprite::kIconMoney, message::kLove2);
  else
    say(sprite::kIconSad, message::kWhatLove);
}

void Civvie::answerKrasnykHi() {
  if (coinOdd()) {
    if (coinOdd())
      say(sprite::kIconSad, message::kKrasnykNeedLove);
    else
      say(sprite::kIconFlag, message::kKrasnykUs1);
  } else {
    if (coinOdd())
      say(sprite::kIconSmiley, message::kKrasnykAccept);
    else
      say(sprite::kIconMoney, message::kKrasnykNeedLove);
  }
}

void Civvie::giveBirth() {
  // Only a Game's population grows; elsewhere the courtship ends without a child.
  if (g_game == nullptr) return;
  const Human& other = *partner.get();
  const int dx = Random::draw() % kBirthSpread - kBirthSpread / 2;
  const int bornX = static_cast<int>((other.x + x) * 0.5f + dx);
  const int dy = Random::draw() % kBirthSpread - kBirthSpread / 2;
  const int bornY = static_cast<int>((other.y + y) * 0.5f + dy);
  // Not clamped: the child walks back onto the field with its first stride.
  g_scene->add(new Civvie(bornX, bornY, true));
}

void Civvie::convert() {
  g_scene->add(new Krasnyk(static_cast<int>(x), static_cast<int>(y)));
  if (g_game != nullptr && g_game->state != Game::kGameOver) g_game->score -= kConversionPenalty;
}
