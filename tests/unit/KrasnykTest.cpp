/*
 * Checks the Krasnyk agitator against scripted random draws: what construction draws, and how shot
 * interval and aim error scale with the level. It also covers the talk that turns a civilian into
 * a second agitator, which messages it answers, when it notices and keeps the marine as its
 * target, and how it aims, cuts range and walks. Each test hands Random::script the exact draws
 * the code should consume, and many check that none are left, so the order of draws is part of the
 * contract. TalkTest's helpers spawn actors, step the scene and keep a transcript of spoken lines.
 */
#include <cmath>
#include <string>
#include <vector>

#include "TalkWorld.h"
#include "behaviour/Message.h"
#include "entities/Bullet.h"
#include "entities/Corpse.h"
#include "entities/Player.h"

namespace {

using Lines = std::vector<std::string>;

class KrasnykTest : public TalkTest {
 protected:
  // An agitator at (200, 200), out of its protection, facing right, ready to shoot at
  // the marine, who stands so that the aim point (his feet raised by 8) lies
  // `distance` units to its right.
  Krasnyk* gunman(float distance) {
    useGame();
    Player* marine = game().player;
    marine->x = 200.0f + distance;
    marine->y = 192.0f;
    Krasnyk* k = krasnyk("k", 200, 200);
    // A negative protection time lets it notice and shoot at once.
    k->invulnerableTime = -1.0f;
    k->actionTimer = 0.65f;  // inside the noticing window, no walking decision due
    k->facing = Human::kFacingRight;
    k->attackTarget = marine;
    // With 0.01 s left, the next update of 0.05 s takes the timer below zero, so that update
    // fires.
    k->shotTimer = 0.01f;
    return k;
  }
  // Null when there is no bullet or more than one, so a single ASSERT_NE catches both.
  Bullet* onlyBullet() {
    const std::vector<Bullet*> bullets = all<Bullet>(scene());
    return bullets.size() == 1 ? bullets[0] : nullptr;
  }
};

TEST_F(KrasnykTest, ConstructionDrawsTheFirstShotBeforeTheFirstChat) {
  useGame();
  game().level = 2;
  // The first draw sets the shot timer and the second the chat timer, in that order. 1000 gives
  // 1000 × 0.000390625 + 0.4 = 0.790625 of the level-2 interval, about 1.128 × 0.790625 ≈ 0.892 s,
  // and 7 gives 5.7 s.
  Random::script({1000, 7});
  Krasnyk* k = new Krasnyk(30, 40);
  scene().add(k);
  EXPECT_FLOAT_EQ(k->shotTimer, Krasnyk::shotInterval() * (1000 * 0.000390625f + 0.4f));
  EXPECT_FLOAT_EQ(k->chatTimer, 5.7f);
  EXPECT_EQ(k->spriteBase, 19);
  EXPECT_EQ(k->speed, 50.0f);
  EXPECT_EQ(k->invulnerableTime, 1.0f);
  EXPECT_EQ(k->talkState, Krasnyk::kIdle);
  EXPECT_FALSE(k->attackTarget.isSet());
  EXPECT_FALSE(k->partner.isSet());
}

TEST_F(KrasnykTest, SkillByLevelAndWithoutAGame) {
  struct Case {
    int level;
    float interval, errorBase, errorLargest;
  };
  // Each level shortens the interval and the error. The largest error is the base times 1 +
  // 511/256, so level 0 goes from 24 to 24 × 2.996 ≈ 71.9.
  const Case cases[] = {{0, 1.600f, 24.0f, 71.9f},
                        {1, 1.335f, 20.0f, 60.0f},
                        {2, 1.128f, 16.9f, 50.7f},
                        {3, 0.967f, 14.5f, 43.5f},
                        {4, 0.841f, 12.6f, 37.8f}};
  useGame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    game().level = c.level;
    EXPECT_NEAR(Krasnyk::shotInterval(), c.interval, 0.0005f);
    // Each aimError call consumes one draw: 0 gives the base, 511 the largest.
    Random::script({0, 511});
    EXPECT_NEAR(Krasnyk::aimError(), c.errorBase, 0.05f);
    EXPECT_NEAR(Krasnyk::aimError(), c.errorLargest, 0.05f);
  }
  // Without a game the level table does not apply: the interval is 1.6 s and the error is 16 plus
  // draw / 16, so 511 gives about 47.9.
  useField();
  EXPECT_EQ(Krasnyk::shotInterval(), 1.6f);
  Random::script({0, 511});
  EXPECT_EQ(Krasnyk::aimError(), 16.0f);
  EXPECT_EQ(Krasnyk::aimError(), 16.0f + 511 * 0.0625f);
}

// Expected course of one agitation: the game state, every draw in order, the lines spoken, and the
// time of conversion counted from the agitator's opening.
struct Agitation {
  const char* name;
  int state;
  std::deque<int> draws;
  Lines course;
  float conversion;  // s after the agitator opened
};

TEST_F(KrasnykTest, EveryAgitationEndsInAConversion) {
  // Every line said draws its speaker's chat timer; the civilian's first answer draws
  // two coins, the agitator's answer to "krasnyk_us1" one; the new agitator draws two.
  const Lines quick = {"c<k:krasnyk_hi", "k<c:krasnyk_needlove", "c<k:krasnyk_transform"};
  const Lines accepted = {"c<k:krasnyk_hi", "k<c:krasnyk_accept", "c<k:krasnyk_transform"};
  const Lines viaUs4 = {"c<k:krasnyk_hi",  "k<c:krasnyk_us1",    "c<k:krasnyk_us4",      "k<c:krasnyk_us5",
                        "c<k:krasnyk_us6", "k<c:krasnyk_accept", "c<k:krasnyk_transform"};
  const Lines viaUs2 = {"c<k:krasnyk_hi",  "k<c:krasnyk_us1",    "c<k:krasnyk_us2",
                        "k<c:krasnyk_us3", "c<k:krasnyk_us4",    "k<c:krasnyk_us5",
                        "c<k:krasnyk_us6", "k<c:krasnyk_accept", "c<k:krasnyk_transform"};
  const Agitation cases[] = {
      {"needs love", Game::kPlaying, {0, /*c*/ 1, 1, 0, /*k*/ 0, /*c*/ 0, /*new*/ 0, 0}, quick, 5.5f},
      {"needs money", Game::kPlaying, {0, 0, 0, 0, 0, 0, 0, 0}, quick, 5.5f},
      {"accepts", Game::kPlaying, {0, 0, 1, 0, 0, 0, 0, 0}, accepted, 5.5f},
      {"through us4", Game::kPlaying, {0, 1, 0, 0, /*k*/ 0, 0, 0, 0, 0, 0, 0, 0, 0}, viaUs4, 9.5f},
      {"through us2", Game::kPlaying, {0, 1, 0, 0, /*k*/ 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, viaUs2, 11.5f},
      {"game over", Game::kGameOver, {0, 1, 1, 0, 0, 0, 0, 0}, quick, 5.5f},
  };
  for (const Agitation& c : cases) {
    SCOPED_TRACE(c.name);
    useGame();
    game().state = c.state;
    Krasnyk* k = krasnyk("k", 100, 100);
    Civvie* civvie = this->civvie("c", 130, 100);
    // A chat timer just above zero makes the agitator open within the first frames.
    k->chatTimer = 0.05f;
    Random::script(c.draws);
    float convertedAt = 0.0f;
    float agreedAt = 0.0f;
    // Stops when no civilian is left, noting the time. Until then, each frame checks that the
    // civilian's converting flag is set exactly while the last line said is "krasnyk_transform".
    runUntil(13.0f, [&] {
      if (all<Civvie>(scene()).empty()) {
        convertedAt = transcript.now;
        return true;
      }
      // The Game counts it as an enemy from the moment it hears "krasnyk_transform".
      const bool agreed = !transcript.lines.empty() && transcript.lines.back().line == "krasnyk_transform";
      EXPECT_EQ(civvie->converting, agreed) << transcript.now;
      if (agreed && agreedAt == 0.0f) agreedAt = transcript.now;
      return false;
    });
    EXPECT_EQ(transcript.course(), c.course);
    // Every scripted draw must be used, so a path that takes a different number of draws fails
    // here.
    EXPECT_EQ(Random::scriptedLeft(), 0u);
    // 1.0 s pending and 1.5 s holding, each give or take a frame.
    EXPECT_NEAR(convertedAt - agreedAt, 2.5f, 2 * dt + 0.001f);
    // The tolerance allows one frame of slack for each line said, plus two more.
    EXPECT_NEAR(convertedAt, c.conversion, c.course.size() * dt + 2 * dt);
    // A new, protected agitator where the civilian stood (it took one frame's walk
    // in the pass it was added in); no corpse.
    const std::vector<Krasnyk*> krasnyks = all<Krasnyk>(scene());
    // The original agitator plus the one that replaced the civilian.
    ASSERT_EQ(krasnyks.size(), 2u);
    const float walked = std::hypot(krasnyks[1]->x - 130.0f, krasnyks[1]->y - 100.0f);
    EXPECT_LE(walked, 50.0f * dt + 0.001f);
    EXPECT_GT(krasnyks[1]->invulnerableTime, 0.0f);
    EXPECT_TRUE(all<Corpse>(scene()).empty());
    // A conversion costs 200 points while playing and nothing after game over.
    EXPECT_EQ(game().score, c.state == Game::kGameOver ? 0 : -200);
  }
}

TEST_F(KrasnykTest, ACivilianShotWhileConvertingLeavesACivilianCorpseAndNoAgitator) {
  useGame();
  Krasnyk* k = krasnyk("k", 100, 100);
  Civvie* c = civvie("c", 130, 100);
  k->chatTimer = 0.05f;
  // Enough draws to bring the talk to the converting state, which the ASSERT below checks.
  Random::script({0, 1, 1, 0, 0, 0});
  runUntil(5.0f, [&] { return c->converting; });
  ASSERT_TRUE(c->converting);
  c->die(nullptr);
  ASSERT_EQ(all<Corpse>(scene()).size(), 1u);
  const int image = all<Corpse>(scene())[0]->sprite;
  EXPECT_TRUE(image == 17 || image == 18) << image;
  // Five more seconds would cover a conversion's pending and holding time, yet no new agitator
  // appears and the score is untouched.
  run(5.0f);
  EXPECT_EQ(all<Krasnyk>(scene()).size(), 1u);
  EXPECT_TRUE(all<Civvie>(scene()).empty());
  EXPECT_EQ(game().score, 0);
}

TEST_F(KrasnykTest, AnswersOnlyItsPartnerAndReportsItsKillsWithAnIconOnly) {
  useGame();
  Krasnyk* k = krasnyk("k", 100, 100);
  Civvie* mine = civvie("mine", 130, 100);
  Civvie* stranger = civvie("stranger", 70, 100);
  k->partner = mine;
  // Counting from here proves that a stranger's message is dropped before any draw.
  Random::resetCount();
  k->receive(message::kKrasnykUs1, stranger);
  EXPECT_EQ(Random::count(), 0u);
  EXPECT_EQ(k->talkState, Krasnyk::kIdle);

  struct Report {
    const char* line;
    int coin;
    int icon;
  };
  // Each report line draws one coin that picks between two icons. The line is not answered and
  // changes neither the partner nor the talk state.
  const Report reports[] = {{"killplayer", 1, 26}, {"killplayer", 0, 33},  {"killcivvie", 1, 29},
                            {"killcivvie", 0, 32}, {"killkrasnyk", 1, 29}, {"killkrasnyk", 0, 26}};
  for (const Report& r : reports) {
    SCOPED_TRACE(std::string(r.line) + std::to_string(r.coin));
    Random::script({r.coin});
    k->receive(r.line, nullptr);
    EXPECT_EQ(k->emoteIcon, r.icon);
    EXPECT_TRUE(k->partner.refersTo(mine));
    EXPECT_EQ(k->talkState, Krasnyk::kIdle);
  }

  Random::script({1, 0});
  // From the partner the same message is answered: with draws 1 then 0 it queues a reply and waits
  // in the pending state.
  k->receive(message::kKrasnykUs1, mine);
  EXPECT_EQ(k->pendingMessage, "krasnyk_us2");
  EXPECT_EQ(k->emoteIcon, 32);
  EXPECT_EQ(k->talkState, Krasnyk::kPending);
}

struct Gate {
  const char* name;
  float x;            // the marine stands at x = 320
  float actionTimer;  // when the frame starts
  float protection;   // s left
  int state;
  bool noticed;
};

TEST_F(KrasnykTest, NoticesTheMarineBelow120UnitsThroughTheTimerWindow) {
  const Gate cases[] = {
      {"119 units", 201, 0.65f, 0.0f, Game::kPlaying, true},
      {"120 units exactly", 200, 0.65f, 0.0f, Game::kPlaying, false},
      {"120.5 units, truncated", 199.5f, 0.65f, 0.0f, Game::kPlaying, false},
      {"window of the next period", 201, 1.25f, 0.0f, Game::kPlaying, true},
      {"outside the window", 201, 0.75f, 0.0f, Game::kPlaying, false},
      {"timer below 0", 201, -0.2f, 0.0f, Game::kPlaying, true},
      {"protected 0.3 s more", 201, 0.65f, 0.3f, Game::kPlaying, false},
      {"protected 0.29 s more", 201, 0.65f, 0.29f, Game::kPlaying, true},
      {"game over", 201, 0.65f, 0.0f, Game::kGameOver, false},
  };
  for (const Gate& c : cases) {
    SCOPED_TRACE(c.name);
    useGame();
    game().state = c.state;
    Krasnyk* k = krasnyk("k", 0, 240);
    k->x = c.x;
    k->targetX = c.x;
    k->actionTimer = c.actionTimer;
    k->invulnerableTime = c.protection;
    Random::script({5, 0, 0});  // exclamation mark, first shot at 0.4 of an interval, chat in 3 s
    k->update(0.05f);
    EXPECT_EQ(k->attackTarget.get(), c.noticed ? game().player : nullptr);
    if (c.noticed) {
      EXPECT_EQ(k->emoteIcon, 29);
      // The first shot is set to 0.4 of the 1.6 s level-0 interval, then this frame's 0.05 s is
      // taken off.
      EXPECT_FLOAT_EQ(k->shotTimer, 1.6f * 0.4f - 0.05f);
      EXPECT_FLOAT_EQ(k->chatTimer, 3.0f);  // and it stands still while attacking
      EXPECT_EQ(k->facing, Human::kFacingRight);
    }
  }
}

TEST_F(KrasnykTest, NoticingShowsAnExclamationOrAQuestionOrNothing) {
  struct Case {
    int draw;
    int icon;
  };
  // Draws 0 to 15 show the exclamation icon 29, draws 16 to 23 the question icon 28, and draws
  // from 24 on no icon.
  const Case cases[] = {{0, 29}, {15, 29}, {16, 28}, {23, 28}, {24, 0}, {63, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.draw);
    useGame();
    Krasnyk* k = krasnyk("k", 300, 240);
    k->invulnerableTime = 0.0f;
    k->actionTimer = 0.65f;
    Random::script({c.draw, 0, 0});
    k->update(0.05f);
    ASSERT_NE(k->attackTarget.get(), nullptr);
    EXPECT_EQ(k->emoteIcon, c.icon);
  }
}

TEST_F(KrasnykTest, KeepsItsTargetAt120UnitsAndDropsHimBeyondOrAtGameOver) {
  struct Case {
    float marineX;  // the agitator stands at x = 200
    int state;
    bool kept;
  };
  // The distance is truncated before the comparison, so 120.9 units still counts as 120 and keeps
  // the target while 121 drops it. Game over drops it even at 50 units.
  const Case cases[] = {{320.0f, Game::kPlaying, true},
                        {320.9f, Game::kPlaying, true},
                        {321.0f, Game::kPlaying, false},
                        {250.0f, Game::kGameOver, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marineX);
    useGame();
    game().state = c.state;
    Krasnyk* k = krasnyk("k", 200, 240);
    k->invulnerableTime = 0.0f;
    k->actionTimer = 0.75f;  // outside the window: no fresh noticing
    k->shotTimer = kNever;
    k->attackTarget = game().player;
    game().player->x = c.marineX;
    Random::resetCount();
    k->update(0.05f);
    EXPECT_EQ(k->attackTarget.isSet(), c.kept);
    // Neither keeping nor dropping the target draws a number.
    EXPECT_EQ(Random::count(), 0u);
  }
}

// A new agitator starts with 1.0 s of protection, so the test expects no noticing before 0.7 s.
// After that, noticing must come within one more 0.6 s window period plus a frame.
TEST_F(KrasnykTest, AFreshAgitatorNextToTheMarineHoldsFireForItsFirstSevenTenths) {
  useGame();
  dt = 0.05f;
  Krasnyk* k = krasnyk("k", 290, 240);
  k->actionTimer = 0.0f;  // it walks about as it likes
  float noticedAt = 0.0f;
  runUntil(2.0f, [&] {
    if (k->attackTarget.get() != nullptr) noticedAt = transcript.now;
    return noticedAt > 0.0f;
  });
  EXPECT_GE(noticedAt, 0.7f);
  // The next window of the timer comes within a period.
  EXPECT_LE(noticedAt, 0.7f + 0.6f + dt);
}

TEST_F(KrasnykTest, WhileAttackingItOpensNoConversation) {
  useGame();
  Krasnyk* k = krasnyk("k", 250, 240);
  civvie("c", 270, 240);
  k->invulnerableTime = 0.0f;
  k->attackTarget = game().player;
  k->shotTimer = kNever;
  k->chatTimer = 0.01f;
  k->actionTimer = 0.75f;
  run(0.5f);
  // While attacking, the chat timer does not run down, so no conversation starts and no line is
  // said.
  EXPECT_FLOAT_EQ(k->chatTimer, 0.01f);
  EXPECT_FALSE(k->partner.isSet());
  EXPECT_TRUE(transcript.lines.empty());
}

TEST_F(KrasnykTest, TheAimingErrorNeverExceedsHalfTheDistance) {
  struct Case {
    float distance;
    int errorDraw;
    float miss;  // at level 0: 24 x (1 + draw / 256), at most half the distance
  };
  // Draw 511 at 100 units would miss by about 71.9 and is capped to 50. At 32 units even the base
  // 24 is capped to 16, and at 2 units to 1.
  const Case cases[] = {{100, 0, 24}, {100, 511, 50}, {32, 0, 16}, {2, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    Krasnyk* k = gunman(c.distance);
    // The error points straight up: ex from 256 is 0, ey from 384 is half the distance.
    Random::script({256, 384, c.errorDraw, 0});
    k->update(0.05f);
    Bullet* bullet = onlyBullet();
    ASSERT_NE(bullet, nullptr);
    // Fired from the right-facing muzzle (x + 5, y + 6) at the aim point shifted by the miss.
    const float dx = static_cast<int>(200 + c.distance) - 205.0f;
    const float dy = static_cast<int>(200 + c.miss) - 206.0f;
    const float length = std::sqrt(dx * dx + dy * dy);
    EXPECT_NEAR(bullet->vx, dx * 240 / length, 0.01f);
    EXPECT_NEAR(bullet->vy, dy * 240 / length, 0.01f);
    // A shot resets the timer to one full interval.
    EXPECT_EQ(k->shotTimer, Krasnyk::shotInterval());
    EXPECT_EQ(Random::scriptedLeft(), 0u);
  }
}

TEST_F(KrasnykTest, TheRangeCutShrinksWithTheLevel) {
  struct Case {
    int level;
    int cutDraw;
    int cut;  // units off the 84 of a bullet's flight
  };
  // The bullet flies at 240 units per second, so its lifetime is the 84-unit range less the cut,
  // over 240. At level 0 draw 0 cuts 7, leaving 77 units and about 0.321 s.
  const Case cases[] = {{0, 0, 7}, {0, 511, 23}, {2, 0, 5}, {4, 0, 4}, {4, 511, 12}, {12, 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Krasnyk* k = gunman(100);
    game().level = c.level;
    Random::script({256, 384, 0, c.cutDraw});
    k->update(0.05f);
    Bullet* bullet = onlyBullet();
    ASSERT_NE(bullet, nullptr);
    EXPECT_FLOAT_EQ(bullet->lifeTime, (84 - c.cut) / 240.0f);
  }
}

TEST_F(KrasnykTest, AShotWithNoErrorDirectionWaitsForTheNextFrame) {
  Krasnyk* k = gunman(100);
  // With both direction draws at 256 the error has no direction, so no bullet is made and the
  // timer stays below zero. The next frame draws again and fires.
  Random::script({256, 256});
  k->update(0.05f);
  EXPECT_TRUE(all<Bullet>(scene()).empty());
  EXPECT_LT(k->shotTimer, 0.0f);
  EXPECT_EQ(Random::scriptedLeft(), 0u);
  Random::script({256, 384, 0, 0});
  k->update(0.05f);
  EXPECT_NE(onlyBullet(), nullptr);
  EXPECT_EQ(k->shotTimer, 1.6f);
}

TEST_F(KrasnykTest, AnAttackerFacesTheMarineAfterItsShotLeftTheOldMuzzle) {
  Krasnyk* k = gunman(100);
  k->facing = Human::kFacingUp;
  // The move target makes it step up during this update, before the shot is placed.
  k->moveTo(200, 400);  // walking up the field
  Random::script({256, 384, 0, 0});
  k->update(0.05f);
  // It turns toward the marine only after the shot has left the old facing's muzzle.
  EXPECT_EQ(k->facing, Human::kFacingRight);
  Bullet* bullet = onlyBullet();
  ASSERT_NE(bullet, nullptr);
  // From the up-facing muzzle (x + 3, y + 12), after this frame's step up.
  EXPECT_GT(k->y, 200.0f);
  EXPECT_EQ(bullet->x, static_cast<int>(k->x + 3));
  EXPECT_EQ(bullet->y, static_cast<int>(k->y + 12));
}

TEST_F(KrasnykTest, ItsWalksIgnoreTheEdges) {
  useGame();
  Krasnyk* k = krasnyk("k", 30, 200);
  k->actionTimer = 0.0f;
  // The walk is not turned back at the left edge; the target is only clamped to x = 8.
  Random::script({768, 40, 40, 384});
  k->update(0.1f);
  EXPECT_EQ(Random::scriptedLeft(), 0u);
  EXPECT_NEAR(k->targetX, 8.0f, 0.001f);  // straight on toward the edge, clamped
  // Added to the overshoot: -0.1 + 384/768 + 100/50 + 0.3.
  EXPECT_NEAR(k->actionTimer, 2.7f, 0.0001f);
}

}  // namespace
