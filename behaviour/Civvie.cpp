/*
 * Runs a civilian's side of the talk. Each update counts chatTimer down; once it runs out,
 * openConversation pairs the civilian with the first free civilian in reach and opens with love,
 * small talk or ideology. Lines heard later are looked up in kAnswers, filtered by their Heeds
 * rule, and answered through say. A courtship that reaches kLove4 drops a protected child between
 * the two partners. An agitation that reaches kKrasnykTransform sets converting and holds
 * kTransform; when that hold ends, endHold puts an agitator in the civilian's place.
 */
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
// Courtship fails once a Game holds this many civilians; outside a Game it never does.
bool crowded() {
  return g_game != nullptr && g_game->civvieCount >= Civvie::kPopulationLimit;
}
}  // namespace

// The order is only for reading: a line stands once.
const Civvie::Answer Civvie::kAnswers[] = {
    // Civilian to civilian.
    {message::kLove, Heeds::kFreeOrPartner, [](Civvie& self) { self.answerLove(); }},
    {message::kCashLove, Heeds::kFreeOrPartner, [](Civvie& self) { self.answerCashLove(); }},
    {message::kWhatLove, Heeds::kFreeOrPartner,
     [](Civvie& self) { self.say(sprite::kIconSad, message::kNone); }},
    {message::kLove2, Heeds::kAnyWithPartner,
     [](Civvie& self) { self.say(sprite::kIconHeart, message::kLove3); }},
    {message::kLove3, Heeds::kAnyWithPartner,
     [](Civvie& self) { self.say(sprite::kIconHeart, message::kLove4); }},
    {message::kLove4, Heeds::kAnyWithPartner, [](Civvie& self) { self.giveBirth(); }},
    {message::kHi, Heeds::kFreeOrPartner, [](Civvie& self) { self.answerHi(); }},
    {message::kIdeology, Heeds::kFreeOrPartner, [](Civvie& self) { self.answerIdeology(); }},
    {message::kIdeology2, Heeds::kFreeOrPartner, [](Civvie& self) { self.answerIdeology2(); }},
    // An agitator's.
    {message::kKrasnykHi, Heeds::kFreeOrPartner, [](Civvie& self) { self.answerKrasnykHi(); }},
    {message::kKrasnykUs2, Heeds::kFreeOrPartner,
     [](Civvie& self) { self.say(sprite::kIconQuestion, message::kKrasnykUs3); }},
    {message::kKrasnykUs4, Heeds::kFreeOrPartner,
     [](Civvie& self) { self.say(sprite::kIconExclamation, message::kKrasnykUs5); }},
    {message::kKrasnykUs6, Heeds::kFreeOrPartner,
     [](Civvie& self) { self.say(sprite::kIconQuestion, message::kKrasnykAccept); }},
    {message::kKrasnykTransform, Heeds::kFreeOrPartner,
     [](Civvie& self) {
       // Set before the hold begins, so the civilian already counts as an enemy while kTransform
       // shows over its head.
       self.converting = true;
       self.say(sprite::kIconHammerAndSickle, message::kTransform);
     }},
};

Civvie::Civvie(int x, int y, bool startProtected)
    : Talker(sprite::kCivvieFamily, x, y, startProtected, {kChatSpread, kChatMinimum, kRestScale}) {
  chatTimer = drawChatTimer();
  speed = kSpeed;
}

Civvie* Civvie::findFreeCivvie(const Human& seeker) {
  for (Entity* entity : g_scene->entities) {
    auto* civvie = dynamic_cast<Civvie*>(entity);
    // Any civilian whose partner is set counts as taken, even if that partner is the seeker
    // itself.
    if (civvie == nullptr || civvie == &seeker || civvie->partner.isSet()) continue;
    const float dx = civvie->x - seeker.x;
    const float dy = civvie->y - seeker.y;
    // The test is strict: a civilian exactly 60 units away is passed over.
    if (std::sqrt(dx * dx + dy * dy) < kTalkDistance) return civvie;
  }
  return nullptr;
}

bool Civvie::update(float dt) {
  chatTimer -= dt;
  if (chatTimer < 0.0f) openConversation();
  // A false talkStep returns before Human::update, so a civilian that has just converted takes no
  // further step.
  if (!talkStep(dt)) return false;
  return Human::update(dt);
}

void Civvie::openConversation() {
  Civvie* found = findFreeCivvie(*this);
  // Kept even when nobody is near: the search goes on every frame until it finds one.
  partner = found;
  if (found == nullptr) return;
  // With r in 0..15, 0..7 opens a courtship (half the time), 8..11 small talk (a quarter), and
  // 12..15 ideology (a quarter).
  const int r = Random::draw() % 16;
  if (r < 8) {
    say(sprite::kIconHeart, message::kLove);
  } else if (r < 12) {
    say(coinOdd() ? sprite::kIconSmiley : sprite::kIconSad, message::kHi);
  } else {
    say(coinOdd() ? sprite::kIconHammerAndSickle : sprite::kIconFlag, message::kIdeology);
  }
}

bool Civvie::endHold() {
  // Only a pending kTransform ends the hold in a conversion; every other line ends it normally.
  if (pendingMessage != message::kTransform) return true;
  convert();
  return false;
}

void Civvie::steer(Stride& stride) {
  // The Menu's strip has no edges to fear.
  if (g_game == nullptr) return;
  const Ground& ground = *g_scene->ground;
  // Each edge rule needs the stride to cross the margin and to head outward. For example, a
  // civilian at left+70 striding dx = -15 lands at left+55, inside the 60-unit margin, so a coin
  // decides whether dx becomes +15.
  if (x + stride.dx < ground.left() + kSideTurnBack && stride.dx < 0.0f && coinOdd()) stride.dx = -stride.dx;
  if (x + stride.dx > ground.right() - kSideTurnBack && stride.dx > 0.0f && coinOdd()) stride.dx = -stride.dx;
  if (y + stride.dy < ground.bottom() + kBottomTurnBack && stride.dy < 0.0f && coinOdd())
    stride.dy = -stride.dy;
  if (y + stride.dy > ground.top() - kTopTurnBack && stride.dy > 0.0f && coinOdd()) stride.dy = -stride.dy;
}

void Civvie::receive(std::string line, Human* sender) {
  // Lines missing from the table, such as moods, fall through to Human::receive with no sender.
  const Answer* answer = answerTo(line);
  if (answer == nullptr) {
    Human::receive(line, nullptr);
    return;
  }
  // The courtship's later lines come from whoever is courting, partner or not; they
  // need a partner to turn to and, at the end, to be born beside.
  const bool heard = answer->heeds == Heeds::kAnyWithPartner ? partner.get() != nullptr : acceptFrom(sender);
  if (heard) answer->reply(*this);
}

const Civvie::Answer* Civvie::answerTo(const std::string& line) {
  // A linear scan with exact string comparison; the first entry that matches wins.
  for (const Answer& answer : kAnswers)
    if (line == answer.line) return &answer;
  return nullptr;
}

void Civvie::answerHi() {
  say(coinOdd() ? sprite::kIconSmiley : sprite::kIconSad, message::kNone);
}

void Civvie::answerIdeology() {
  if (coinOdd())
    say(coinOdd() ? sprite::kIconHammerAndSickle : sprite::kIconFlag, message::kIdeology2);
  else
    say(sprite::kIconQuestion, message::kNone);
}

void Civvie::answerIdeology2() {
  if (coinOdd())
    say(coinOdd() ? sprite::kIconSad : sprite::kIconExclamation, message::kNone);
  else
    say(sprite::kIconSmiley, message::kNone);
}

void Civvie::answerLove() {
  // For r in 0..15: 0..6 (7 in 16) moves the courtship on unless crowded, 7..8 asks for cash, and
  // 9..15 refuses with one of three icons.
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
  // Two coins give four equally likely answers, two of which lead toward conversion.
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
  // The kAnyWithPartner check in receive is what guarantees a partner here.
  const Human& other = *partner.get();
  // The offset is draw % 32 - 16, so -16..15. Parents at x 100 and 120 with a draw leaving 5 give
  // 110 - 11 = 99.
  const int dx = Random::draw() % kBirthSpread - kBirthSpread / 2;
  const int bornX = static_cast<int>((other.x + x) * 0.5f + dx);
  const int dy = Random::draw() % kBirthSpread - kBirthSpread / 2;
  const int bornY = static_cast<int>((other.y + y) * 0.5f + dy);
  // Not clamped: the child walks back onto the field with its first stride.
  g_scene->add(new Civvie(bornX, bornY, true));
}

void Civvie::convert() {
  g_scene->add(new Krasnyk(static_cast<int>(x), static_cast<int>(y)));
  // Once the game is over, a conversion no longer costs points.
  if (g_game != nullptr && g_game->state != Game::kGameOver) g_game->score -= kConversionPenalty;
}
