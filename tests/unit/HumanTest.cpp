/*
 * Tests Human through Bystanders added to a Field, with Random::script fixing the random draws and
 * the recording graphics and audio capturing output. The tests cover spawn defaults, moveTo
 * clamping to the ground's bounds, walking speed and braking, and turning to face a point. They
 * also cover shooting from a muzzle, emotes and protection blinking. Finally they check how the
 * Soviet campaign swaps looks, icons and corpses, the replies to messages, and dying.
 */
#include <string>
#include <vector>

#include "FieldWorld.h"
#include "entities/Bullet.h"
#include "entities/Corpse.h"
#include "entities/Human.h"
#include "scenes/Game.h"

namespace {

using Sprite = RecordingGraphics::SpriteDraw;

class HumanTest : public Headless {
 protected:
  // Each call adds a new Bystander to the fixture's field, so field.entities.back() holds whatever
  // that person spawned last.
  Human* person(int family = sprite::kCivvieFamily, int x = 100, int y = 100, bool startProtected = false) {
    auto* human = new Bystander(family, x, y, startProtected);
    field.add(human);
    return human;
  }
  Field field;
  Frames frames{world};
};

// A protected spawn gets one second of invulnerability and an unprotected one gets none. The
// target is the spawn point, so the person stands still.
TEST_F(HumanTest, ConstructionStandsStillLookingDown) {
  Human* a = person(sprite::kKrasnykFamily, 30, 40, true);
  Human* b = person(sprite::kCivvieFamily, 30, 40, false);
  EXPECT_EQ(a->targetX, 30.0f);
  EXPECT_EQ(a->targetY, 40.0f);
  EXPECT_EQ(a->facing, Human::kFacingDown);
  EXPECT_EQ(a->speed, 50.0f);
  EXPECT_EQ(a->radius, 6.5f);
  EXPECT_EQ(a->invulnerableTime, 1.0f);
  EXPECT_EQ(b->invulnerableTime, 0.0f);
  EXPECT_EQ(b->emoteIcon, 0);
}

TEST_F(HumanTest, MoveToKeepsInsideTheGround) {
  struct Case {
    float x, y, expectedX, expectedY;
  };
  // On the game field, targets clamp to x 8..632 and y 0..464: x −50 becomes 8, x 700 becomes 632,
  // y 700 becomes 464 and y −5 becomes 0. A point just outside, (7.9, 464.1), is pulled onto the
  // limit.
  const Case gameField[] = {
      {-50, 700, 8, 464}, {700, -5, 632, 0},      {320.5f, 200.25f, 320.5f, 200.25f},
      {8, 464, 8, 464},   {7.9f, 464.1f, 8, 464},
  };
  Game game;
  auto* walker = new Bystander(sprite::kCivvieFamily, 100, 100, false);
  game.add(walker);
  for (const Case& c : gameField) {
    walker->moveTo(c.x, c.y);
    EXPECT_EQ(walker->targetX, c.expectedX) << c.x;
    EXPECT_EQ(walker->targetY, c.expectedY) << c.y;
  }
}

// The menu strip gives limits of x 8..312 and y 114..164, which are the same margins inside its
// 0..320 by 114..180 bounds.
TEST_F(HumanTest, MoveToOnTheMenuStrip) {
  Field menu(new Ground());
  auto* walker = new Bystander(sprite::kPlayerFamily, 160, 150, false);
  menu.add(walker);
  walker->moveTo(400, 20);
  EXPECT_EQ(walker->targetX, 312.0f);
  EXPECT_EQ(walker->targetY, 114.0f);
  walker->moveTo(-1, 170);
  EXPECT_EQ(walker->targetX, 8.0f);
  EXPECT_EQ(walker->targetY, 164.0f);
}

TEST_F(HumanTest, WalksAtFullSpeedThenBrakesThenStops) {
  struct Case {
    float distance;  // to the target, straight to the right
    float speed;     // units per second this frame
  };
  // Full speed is 50 down to 10 units from the target. Closer in, speed is distance × 5, so 8
  // gives 40 and 5 gives 25. At 4.9 the person stops.
  const Case cases[] = {{40, 50}, {10.5f, 50}, {10, 50}, {8, 40}, {5, 25}, {4.9f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    Human* walker = person();
    // Facing starts left so that a turn to the right shows, and a stopped walker keeps the left
    // facing.
    walker->facing = Human::kFacingLeft;
    walker->moveTo(100 + c.distance, 100);
    walker->update(0.1f);
    EXPECT_FLOAT_EQ(walker->vx, c.speed);
    EXPECT_EQ(walker->vy, 0.0f);
    EXPECT_FLOAT_EQ(walker->x, 100 + c.speed * 0.1f);
    // Walking turns it the way it goes; stopping keeps the last facing.
    EXPECT_EQ(walker->facing, c.speed > 0 ? Human::kFacingRight : Human::kFacingLeft);
    // Removing the walker lets each case start from a fresh person at (100, 100).
    field.remove(walker);
  }
}

TEST_F(HumanTest, ToldToStopItKeepsItsFacing) {
  Human* walker = person();
  walker->moveTo(40, 100);
  walker->update(0.1f);
  EXPECT_EQ(walker->facing, Human::kFacingLeft);
  // Targeting its own position gives zero velocity without changing the facing it walked with.
  walker->moveTo(walker->x, walker->y);
  walker->update(0.1f);
  EXPECT_EQ(walker->vx, 0.0f);
  EXPECT_EQ(walker->facing, Human::kFacingLeft);
}

TEST_F(HumanTest, FacingTiesGoUpOrDown) {
  struct Case {
    float dx, dy;
    int facing;
  };
  // Left or right wins only when |dx| > |dy|, as with 5 against 4.9. A tie faces up or down by the
  // sign of dy, and (0, 0) faces down.
  const Case cases[] = {
      {5, 0, Human::kFacingRight}, {-5, 0, Human::kFacingLeft},    {0, 5, Human::kFacingUp},
      {0, -5, Human::kFacingDown}, {5, 4.9f, Human::kFacingRight}, {3, 3, Human::kFacingUp},
      {-3, 3, Human::kFacingUp},   {3, -3, Human::kFacingDown},    {-3, -3, Human::kFacingDown},
      {0, 0, Human::kFacingDown},
  };
  Human* looker = person();
  for (const Case& c : cases) {
    looker->facing = Human::kFacingLeft;
    looker->face(100 + c.dx, 100 + c.dy);
    EXPECT_EQ(looker->facing, c.facing) << c.dx << "," << c.dy;
  }
}

TEST_F(HumanTest, ShootsFromTheMuzzleOfItsFacing) {
  struct Case {
    int facing, muzzleX, muzzleY;
  };
  // Standing at (100.7, 100.7): the muzzle offsets are added before truncation.
  const Case cases[] = {{0, 103, 112}, {1, 105, 106}, {2, 99, 103}, {3, 95, 106}};
  Human* shooter = person(sprite::kKrasnykFamily);
  shooter->x = 100.7f;
  shooter->y = 100.7f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.facing);
    const std::size_t played = world.audio.playbacks.size();
    shooter->facing = c.facing;
    // The sound is checked through the playback count, and the bullet is the newest entity in the
    // field.
    shooter->shoot(300.9f, 100.9f, 20);
    ASSERT_EQ(world.audio.playbacks.size(), played + 1);
    EXPECT_EQ(world.audio.playbacks.back().path, "sounds/gunshot2.wav");
    auto* bullet = dynamic_cast<Bullet*>(field.entities.back());
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->x, c.muzzleX);
    EXPECT_EQ(bullet->y, c.muzzleY);
    EXPECT_TRUE(bullet->shooter.refersTo(shooter));
    // The bullet's lifetime is 64 / 240 seconds.
    EXPECT_FLOAT_EQ(bullet->lifeTime, 64.0f / 240.0f);
    // Aimed at (300, 100), the target truncated too.
    const float dx = 300.0f - c.muzzleX, dy = 100.0f - c.muzzleY;
    // The cross products are equal only when the velocity is parallel to the muzzle-to-target
    // vector. vx > 0 rules out the opposite direction.
    EXPECT_NEAR(bullet->vx * dy, bullet->vy * dx, 1e-2);
    EXPECT_GT(bullet->vx, 0.0f);
  }
}

TEST_F(HumanTest, ShotSoundVariesThePitchWithTwoDraws) {
  Human* shooter = person();
  Random::script({1, 6003});  // up, then 6003 % 6000
  shooter->shoot(0, 0, 0);
  EXPECT_EQ(Random::scriptedLeft(), 0u);
  // With a first draw of 1 (up) and an offset of 6003 % 6000 = 3, the rate is 44100 + 3 = 44103
  // Hz.
  EXPECT_EQ(world.audio.playbacks.back().rateHz, 44100 + 3);
}

TEST_F(HumanTest, EmoteIconsSwapFlagsInTheSovietCampaign) {
  struct Case {
    bool soviet;
    int asked, shown;
  };
  // In the Soviet campaign icons 26 and 27 trade places, and other icons such as 31 pass
  // unchanged. Every call also resets time to 1.5 and delay to 0.3.
  const Case cases[] = {{false, 26, 26}, {false, 27, 27}, {true, 26, 27}, {true, 27, 26}, {true, 31, 31}};
  Human* talker = person();
  for (const Case& c : cases) {
    g_sovietCampaign = c.soviet;
    talker->showEmote(c.asked);
    EXPECT_EQ(talker->emoteIcon, c.shown) << c.soviet << " " << c.asked;
    EXPECT_EQ(talker->emoteTime, 1.5f);
    EXPECT_EQ(talker->emoteDelay, 0.3f);
  }
}

TEST_F(HumanTest, EmoteFadesInAfterItsDelayAndOutAtItsEnd) {
  struct Case {
    float time, delay;
    bool drawn;
    float alpha;
  };
  // The icon shows only once delay is below zero and time is above zero. The cases fit alpha = 8 ×
  // the smaller of time and −delay, unclamped: time 0.5 and delay −0.7 give 4.0.
  const Case cases[] = {
      {1.2f, 0.01f, false, 0},     {1.2f, -0.05f, true, 0.4f}, {0.5f, -0.7f, true, 4.0f},
      {0.06f, -1.0f, true, 0.48f}, {0.0f, -1.0f, false, 0},
  };
  Human* talker = person(sprite::kCivvieFamily, 50, 60);
  // Negative protection keeps the body from blinking out, so only the icon varies.
  talker->invulnerableTime = -1;
  talker->emoteIcon = sprite::kIconHeart;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    talker->emoteTime = c.time;
    talker->emoteDelay = c.delay;
    world.graphics.clearDrawn();
    talker->draw();
    ASSERT_EQ(world.graphics.sprites.size(), c.drawn ? 2u : 1u);
    if (!c.drawn) continue;
    const Sprite& icon = world.graphics.sprites[1];
    EXPECT_EQ(icon.id, sprite::kIconHeart);
    EXPECT_EQ(icon.x, 50);
    // The icon sits 26 above the person: 60 + 26.
    EXPECT_EQ(icon.y, 86);
    EXPECT_FLOAT_EQ(icon.alpha, c.alpha);
  }
}

TEST_F(HumanTest, ProtectionBlinksBodyShadowAndIcon) {
  struct Case {
    float protection;
    bool shown;
  };
  // Positive protection blinks on and off, exactly 0 hides, and below 0 everything shows. When
  // shown, the draws are the shadow, the body and the icon.
  const Case cases[] = {{0.99f, true},  {0.88f, false}, {0.85f, false}, {0.15f, true},
                        {0.05f, false}, {0.0f, false},  {-0.01f, true}, {-30.0f, true}};
  Human* blinker = person(sprite::kCivvieFamily, 20, 30);
  blinker->showEmote(sprite::kIconSmiley);
  blinker->emoteDelay = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.protection);
    blinker->invulnerableTime = c.protection;
    world.graphics.clearDrawn();
    blinker->drawShadow();
    blinker->draw();
    ASSERT_EQ(world.graphics.sprites.size(), c.shown ? 3u : 0u);
    if (!c.shown) continue;
    EXPECT_EQ(world.graphics.sprites[0].id, sprite::kShadow);
    // The shadow is at y + 1 = 31 and the body at y + 8 = 38.
    EXPECT_EQ(world.graphics.sprites[0].y, 31);
    EXPECT_EQ(world.graphics.sprites[1].id, sprite::kCivvieFamily + Human::kFacingDown);
    EXPECT_EQ(world.graphics.sprites[1].y, 38);
  }
}

TEST_F(HumanTest, TheSovietCampaignSwapsTheMarinesAndTheEnemysLooks) {
  struct Case {
    int family;
    bool soviet;
    int body;  // facing right
  };
  // Facing right adds 1 to the look family. In the Soviet campaign families 6 and 19 swap looks,
  // so 6 draws 20 and 19 draws 7, while 13 keeps 14.
  const Case cases[] = {{6, false, 7}, {6, true, 20}, {19, false, 20}, {19, true, 7}, {13, true, 14}};
  for (const Case& c : cases) {
    g_sovietCampaign = c.soviet;
    Human* h = person(c.family);
    h->invulnerableTime = -1;  // at exactly 0 it would blink out
    h->facing = Human::kFacingRight;
    world.graphics.clearDrawn();
    h->draw();
    EXPECT_EQ(world.graphics.sprites.at(0).id, c.body) << c.family << " " << c.soviet;
    EXPECT_EQ(h->spriteBase, c.family);  // only the looks change while alive
  }
}

TEST_F(HumanTest, BasicMessagesShowTheirIcons) {
  struct Case {
    std::string message;
    int icon;
    std::string printed;
  };
  // Only "happy", "sad" and "surprise", matched case-sensitively, map to icons 33, 32 and 29.
  // Anything else, including the empty string, prints an unknown-message line and shows icon 28.
  const std::vector<Case> cases = {
      {"happy", 33, ""},
      {"sad", 32, ""},
      {"surprise", 29, ""},
      {"Happy", 28, "unknown message: \"Happy\"?\n"},
      {"krasnyk_hi", 28, "unknown message: \"krasnyk_hi\"?\n"},
      {"", 28, "unknown message: \"\"?\n"},
  };
  Human* listener = person();
  for (const Case& c : cases) {
    // Clearing the icon proves that receive set it in each case.
    listener->emoteIcon = 0;
    testing::internal::CaptureStdout();
    listener->receive(c.message, nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    EXPECT_EQ(listener->emoteIcon, c.icon) << c.message;
  }
}

TEST_F(HumanTest, DyingLeavesACorpseOfTheCampaignsLook) {
  struct Case {
    int family;
    bool soviet;
    int draw;  // the corpse's draw: odd picks the first image
    int corpse;
  };
  // The corpse follows the campaign's look: family 6 gives 10 on an odd draw and 11 on an even
  // one, or 23 and 24 as Soviet. Family 19 in the Soviet campaign gives the marine's 10, and 13
  // gives 17 or 18 in either campaign.
  const Case cases[] = {
      {6, false, 1, 10}, {6, false, 0, 11},  {6, true, 1, 23},  {6, true, 2, 24},
      {19, true, 3, 10}, {19, false, 1, 23}, {13, true, 1, 17}, {13, false, 0, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.family << " " << c.soviet << " " << c.draw);
    g_sovietCampaign = c.soviet;
    Human* victim = person(c.family, 40, 50);
    // The x of 40.9 is truncated, so the corpse lands at 40.
    victim->x = 40.9f;
    Random::script({0, 5, c.draw});  // the sound's sign and offset, then the corpse
    victim->die(nullptr);
    EXPECT_EQ(Random::scriptedLeft(), 0u);
    EXPECT_FALSE(field.contains(victim));
    EXPECT_EQ(world.audio.playbacks.back().path, "sounds/death.wav");
    // A draw of 0 picks the down sign and 5 is the offset, giving 44100 − 5 = 44095 Hz.
    EXPECT_EQ(world.audio.playbacks.back().rateHz, 44100 - 5);
    auto* corpse = dynamic_cast<Corpse*>(field.entities.back());
    ASSERT_NE(corpse, nullptr);
    EXPECT_EQ(corpse->sprite, c.corpse);
    EXPECT_EQ(corpse->x, 40.0f);
    EXPECT_EQ(corpse->y, 50.0f);
  }
}

TEST_F(HumanTest, AProtectedPersonDoesNotDie) {
  Human* victim = person(sprite::kCivvieFamily, 40, 50, true);
  const std::size_t entities = field.entities.size();
  // Resetting the draw count lets the last check prove that a protected death draws no random
  // numbers at all.
  Random::resetCount();
  victim->die(nullptr);
  EXPECT_TRUE(field.contains(victim));
  EXPECT_EQ(field.entities.size(), entities);
  EXPECT_TRUE(world.audio.playbacks.empty());
  EXPECT_EQ(Random::count(), 0u);
}

}  // namespace
