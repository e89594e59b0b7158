#include "replay/Autopilot.h"

#include <cmath>

#include "behaviour/Civvie.h"
#include "behaviour/Krasnyk.h"
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/Keys.h"
#include "engine/headless/ScriptedPlatform.h"
#include "entities/Player.h"
#include "scenes/Game.h"
#include "scenes/Menu.h"

namespace {
constexpr int kShortestFrame = 8;        // ms: a fast machine
constexpr int kFrameSpread = 26;         // ms: up to a slow one at 33 ms
constexpr int kStallOneIn = 4000;        // frames
constexpr int kLongestStall = 400;       // ms
constexpr float kShootingRange = 78.0f;  // units: a bullet flies 84
constexpr float kFireLineWidth = 9.0f;   // units: a civilian this close to the line of fire stops it
constexpr float kBodyHeight = 6.0f;      // units above the feet it aims at: mid-body
constexpr float kAimJitter = 3.0f;       // units

// The person an entity is, when it is one of `kind`.
const Human* personOfKind(const Entity* entity, Human::Kind kind) {
  const Human* person = entity != nullptr ? entity->person() : nullptr;
  return person != nullptr && person->kind() == kind ? person : nullptr;
}

float distance(float ax, float ay, float bx, float by) {
  return std::hypot(ax - bx, ay - by);
}

// How far (x, y) lies from the segment a-b, and whether it lies before b.
bool nearSegment(float x, float y, float ax, float ay, float bx, float by, float width) {
  const float dx = bx - ax;
  const float dy = by - ay;
  const float length2 = dx * dx + dy * dy;
  if (length2 <= 0.0f) return false;
  const float t = ((x - ax) * dx + (y - ay) * dy) / length2;
  if (t <= 0.0f || t >= 1.0f) return false;
  return distance(x, y, ax + t * dx, ay + t * dy) < width;
}
}  // namespace

Autopilot::Autopilot(std::uint64_t seed)
    : state_(seed * 0x9E3779B97F4A7C15ULL + 0x2545F4914F6CDD1DULL),
      keys_(key::kCount),
      buttons_(button::kCount) {
  frameMs_ = static_cast<std::uint32_t>(kShortestFrame + below(kFrameSpread));
}

std::uint32_t Autopilot::next() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return static_cast<std::uint32_t>((state_ * 0x2545F4914F6CDD1DULL) >> 32);
}

int Autopilot::below(int n) {
  return n <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint32_t>(n));
}

float Autopilot::between(float a, float b) {
  return a + (b - a) * static_cast<float>(next() >> 8) / 16777216.0f;
}

bool Autopilot::chance(float p) {
  return between(0.0f, 1.0f) < p;
}

std::uint32_t Autopilot::nextFrameMilliseconds() {
  if (below(kStallOneIn) == 0) return static_cast<std::uint32_t>(100 + below(kLongestStall - 100));
  return frameMs_;
}

void Autopilot::setKey(int key, bool down) {
  if (keys_[key] == down) return;
  keys_[key] = down;
  if (down)
    platform_->keyDown(key);
  else
    platform_->keyUp(key);
}

void Autopilot::setButton(int button, bool down) {
  if (buttons_[button] == down) return;
  buttons_[button] = down;
  if (down)
    platform_->buttonDown(button);
  else
    platform_->buttonUp(button);
}

void Autopilot::pointAt(float screenX, float screenY) {
  int x = static_cast<int>(screenX);
  int y = static_cast<int>(screenY);
  x = x < 0 ? 0 : (x > 319 ? 319 : x);
  y = y < 1 ? 1 : (y > 240 ? 240 : y);
  if (x == pointerX_ && y == pointerY_) return;
  pointerX_ = x;
  pointerY_ = y;
  platform_->moveMouse(Engine::windowX(x), Engine::windowY(y));
}

void Autopilot::releaseAll() {
  for (int k = 0; k < key::kCount; ++k) setKey(k, false);
  for (int b = 0; b < button::kCount; ++b) setButton(b, false);
  keyHeld_ = false;
  firing_ = false;
}

void Autopilot::quit(ScriptedPlatform& platform) {
  platform_ = &platform;
  releaseAll();
  platform.requestClose();
}

void Autopilot::enterScreen(int screen) {
  releaseAll();
  screen_ = screen;
  clock_ = 0.0f;
  plan_ = 0;
  clickStage_ = 0;
  wait_ = between(0.4f, 2.5f);  // a person takes in a new screen first
  if (screen == scene_code::kGame) {
    ++gamesStarted_;
    patience_ = chance(0.35f) ? between(30.0f, 480.0f) : 0.0f;
    nextPause_ = between(60.0f, 400.0f);
    walkTimer_ = 0.0f;
    aimTimer_ = 0.0f;
    wait_ = 0.0f;
    arrows_ = chance(0.5f);
    gameOverSeen_ = false;
  }
  if (screen == scene_code::kNameEntry) {
    name_.clear();
    const int length = 3 + below(8);
    for (int i = 0; i < length; ++i) {
      if (i > 0 && chance(0.1f)) {
        name_.push_back('a' + below(26));  // a slip, taken back at once
        name_.push_back(key::kBackspace);
      }
      name_.push_back(chance(0.08f) ? '0' + below(10) : 'a' + below(26));
    }
    name_.push_back(key::kReturn);
    typed_ = 0;
  }
}

bool Autopilot::click(float screenX, float screenY) {
  switch (clickStage_) {
    case 0:
      pointAt(screenX, screenY);
      wait_ = between(0.08f, 0.3f);
      clickStage_ = 1;
      return false;
    case 1:
      setButton(button::kLeft, true);
      wait_ = between(0.04f, 0.15f);
      clickStage_ = 2;
      return false;
    default:
      setButton(button::kLeft, false);
      clickStage_ = 0;
      return true;
  }
}

void Autopilot::act(ScriptedPlatform& platform, float elapsed) {
  platform_ = &platform;
  const int screen = g_scene != nullptr ? g_scene->code() : scene_code::kNone;
  if (screen != screen_) {
    enterScreen(screen);
    return;
  }
  clock_ += elapsed;
  step_ = elapsed;
  if (screen == scene_code::kGame) {
    actInGame(*g_game);
    return;
  }
  wait_ -= elapsed;
  if (wait_ > 0.0f) return;
  switch (screen) {
    case scene_code::kMenu:
      actInMenu();
      break;
    case scene_code::kHighScore:
      actInHighScore();
      break;
    case scene_code::kNameEntry:
      actInNameEntry();
      break;
    default:
      break;
  }
}

void Autopilot::actInMenu() {
  auto centre = [this](const Menu::Area& area, float& x, float& y) {
    x = between(area.left + 8.0f, area.right - 8.0f);
    y = between(area.bottom + 2.0f, area.top - 2.0f);
  };
  // Plan 0 decides; 1 clicks the other campaign; 2 clicks "play game"; 3 "high scores".
  if (plan_ == 0) {
    const int roll = below(100);
    plan_ = roll < 15 ? 1 : (roll < 27 ? 3 : 2);
    centre(plan_ == 1 ? (g_sovietCampaign ? Menu::kUsCampaign : Menu::kSovietCampaign)
                      : (plan_ == 3 ? Menu::kHighScores : Menu::kPlayGame),
           aimX_, aimY_);
  }
  if (!click(aimX_, aimY_)) return;
  if (plan_ == 1) {
    plan_ = 0;
    wait_ = between(0.3f, 1.5f);
  }
  // The other clicks end the menu; the next screen starts a new plan.
}

void Autopilot::actInHighScore() {
  // Any of the three ways back; the press ends the screen.
  if (plan_ == 0) plan_ = 1 + below(3);
  if (plan_ == 1)
    setKey(key::kSpace, true);
  else if (plan_ == 2)
    setKey(key::kEscape, true);
  else if (click(between(20.0f, 300.0f), between(20.0f, 220.0f)))
    wait_ = 0.5f;
}

void Autopilot::actInNameEntry() {
  if (typed_ >= name_.size()) return;
  const int key = name_[typed_];
  if (!keyHeld_) {
    setKey(key, true);
    keyHeld_ = true;
    if (key == key::kReturn) ++namesTyped_;  // the press ends the screen
    wait_ = between(0.04f, 0.12f);
    return;
  }
  setKey(key, false);
  keyHeld_ = false;
  ++typed_;
  wait_ = between(0.06f, 0.25f);
}

void Autopilot::actInGame(const Game& game) {
  if (game.state == Game::kGameOver) {
    if (!gameOverSeen_) {
      gameOverSeen_ = true;
      releaseAll();
      wait_ = between(0.3f, 2.0f);
      clickStage_ = 0;
      endWithEscape_ = chance(0.3f);
    }
    // Input counts once the message is about to show; a person reads it first.
    if (game.stateTimer >= 0.5f) return;
    wait_ -= step_;
    if (wait_ > 0.0f) return;
    if (endWithEscape_)
      setKey(key::kEscape, true);
    else if (click(between(40.0f, 280.0f), between(40.0f, 200.0f)))
      wait_ = 1.0f;  // a click that did not take is tried again a second later
    return;
  }
  if (game.paused) {
    wait_ -= step_;
    if (keys_[key::kP]) setKey(key::kP, false);
    if (wait_ <= 0.0f) setKey(key::kP, true);
    return;
  }
  if (keys_[key::kP]) setKey(key::kP, false);
  if (patience_ > 0.0f && clock_ > patience_) {
    setKey(key::kEscape, true);  // had enough of this one
    return;
  }
  if (clock_ > nextPause_) {
    nextPause_ = clock_ + between(90.0f, 500.0f);
    releaseAll();
    setKey(key::kP, true);
    wait_ = between(0.5f, 3.0f);
    return;
  }
  steer(game);
  aim(game);
}

void Autopilot::steer(const Game& game) {
  const Player* me = game.player;
  if (me == nullptr) {
    setButton(button::kLeft, false);
    return;
  }
  walkTimer_ -= step_;
  if (walkTimer_ <= 0.0f) {
    walkTimer_ = between(0.3f, 1.2f);
    walkWithButton_ = chance(0.4f);
    // Hunt: close in on the nearest agitator to just inside shooting range; with
    // none about, stroll.
    const Human* prey = nullptr;
    float nearest = 1e9f;
    for (const Entity* e : game.entities)
      if (const Human* k = personOfKind(e, Human::Kind::kKrasnyk)) {
        const float d = distance(k->x, k->y, me->x, me->y);
        if (d < nearest) {
          nearest = d;
          prey = k;
        }
      }
    if (prey != nullptr && nearest > 1.0f) {
      const float keep = between(35.0f, 60.0f);
      goalX_ = prey->x + (me->x - prey->x) * keep / nearest;
      goalY_ = prey->y + (me->y - prey->y) * keep / nearest;
    } else if (prey == nullptr) {
      goalX_ = between(60.0f, 580.0f);
      goalY_ = between(60.0f, 420.0f);
    }
  }
  const float dx = goalX_ - me->x;
  const float dy = goalY_ - me->y;
  const bool arrived = std::fabs(dx) < 8.0f && std::fabs(dy) < 8.0f;
  if (walkWithButton_ && !firing_ && !arrived) {
    for (int k : {key::kLeft, key::kRight, key::kUp, key::kDown, key::kA, key::kD, key::kW, key::kS})
      setKey(k, false);
    pointAt(goalX_ - game.cameraX, goalY_ - game.cameraY);
    setButton(button::kLeft, true);
    return;
  }
  setButton(button::kLeft, false);
  // Arrows or WASD, whichever this game's hand prefers, one key per axis.
  const int left = arrows_ ? key::kLeft : key::kA;
  const int right = arrows_ ? key::kRight : key::kD;
  const int up = arrows_ ? key::kUp : key::kW;
  const int down = arrows_ ? key::kDown : key::kS;
  setKey(left, !arrived && dx < -6.0f);
  setKey(right, !arrived && dx > 6.0f);
  setKey(up, !arrived && dy > 6.0f);
  setKey(down, !arrived && dy < -6.0f);
}

void Autopilot::aim(const Game& game) {
  const Player* me = game.player;
  if (me == nullptr) {
    setButton(button::kRight, false);
    firing_ = false;
    targetSerial_ = 0;
    return;
  }
  // The nearest agitator in range, or, on a careless moment, the nearest civilian.
  const Human* target = nullptr;
  float nearest = kShootingRange;
  for (const Entity* e : game.entities) {
    const Human* h = nullptr;
    if (const Human* k = personOfKind(e, Human::Kind::kKrasnyk))
      h = careless_ ? nullptr : k;
    else if (const Human* c = personOfKind(e, Human::Kind::kCivvie))
      h = careless_ && !static_cast<const Civvie*>(c)->converting ? c : nullptr;
    if (h == nullptr) continue;
    const float d = distance(h->x, h->y, me->x, me->y);
    if (d < nearest) {
      nearest = d;
      target = h;
    }
  }
  if (target == nullptr) {
    setButton(button::kRight, false);
    firing_ = false;
    targetSerial_ = 0;
    careless_ = chance(0.002f);  // now and then the next one is a mistake
    return;
  }
  if (target->serial() != targetSerial_) {
    // A new target: a moment to react, and an aim that is a little off.
    targetSerial_ = target->serial();
    aimTimer_ = between(0.12f, 0.35f);
    aimOffsetX_ = between(-kAimJitter, kAimJitter);
    aimOffsetY_ = between(-kAimJitter, kAimJitter);
  }
  aimX_ = target->x + aimOffsetX_;
  aimY_ = target->y + kBodyHeight + aimOffsetY_;
  pointAt(aimX_ - game.cameraX, aimY_ - game.cameraY);
  aimTimer_ -= step_;
  if (aimTimer_ > 0.0f) return;
  // A civilian before the target in the line of fire holds the shot, unless this is
  // a careless moment.
  bool blocked = false;
  if (!careless_)
    for (const Entity* e : game.entities)
      if (const Human* c = personOfKind(e, Human::Kind::kCivvie))
        if (c != target && distance(c->x, c->y, me->x, me->y) < nearest + 8.0f &&
            nearSegment(c->x, c->y + kBodyHeight, me->x, me->y + kBodyHeight, aimX_, aimY_ + 0.0f,
                        kFireLineWidth))
          blocked = true;
  firing_ = !blocked;
  if (firing_) setButton(button::kLeft, false);
  setButton(button::kRight, firing_);
}
