/*
 * Drives Bullet through headless scenes and checks each way a shot can end. Construction sets a
 * velocity toward the aim point (240 units/s in the cases here) and a 0.35 s life. Each update
 * first tests where the bullet stands and only then moves it. Running out of time, standing past
 * the 640 by 480 field, or being inside a person's or corpse's box removes the bullet and leaves a
 * smoke or blood Puff. Listener and Victim append to the shared g_reports, so tests can compare
 * the order of kill report and death call. put adds to whatever scene the fixture's pointer names,
 * and several tests switch that pointer to a local Field or a Game.
 */
#include <string>
#include <vector>

#include "FieldWorld.h"
#include "behaviour/Civvie.h"
#include "behaviour/Krasnyk.h"
#include "entities/Bullet.h"
#include "entities/Corpse.h"
#include "entities/Human.h"
#include "entities/Player.h"
#include "entities/Puff.h"
#include "scenes/Game.h"

namespace {

// What shooters heard: "<message>" for each report, in order.
std::vector<std::string> g_reports;

// A person that remembers the kill reports it receives.
class Listener : public Human {
 public:
  Listener(int x, int y) : Human(sprite::kKrasnykFamily, x, y, false) {}
  Kind kind() const override { return Kind::kKrasnyk; }
  // A report with a sender gets the " from someone" suffix; every expected list below lacks it, so
  // they also prove the bullet reports with a null sender.
  void receive(std::string message, Human* sender) override {
    g_reports.push_back(message + (sender == nullptr ? "" : " from someone"));
  }
};

// A victim that notes when its death is asked for, and whether the report came first.
class Victim : public Player {
 public:
  Victim(int x, int y, bool startProtected) : Player(x, y, startProtected) {}
  // Records the call before handing on to Player::die, so this entry lands after any report the
  // bullet sent first; a null killer is marked " by nobody".
  void die(Human* killer) override {
    g_reports.push_back(std::string("die") + (killer == nullptr ? " by nobody" : ""));
    Player::die(killer);
  }
};

class BulletTest : public Headless {
 protected:
  // g_reports is a namespace global that outlives each test, so every fixture construction empties
  // it.
  BulletTest() { g_reports.clear(); }

  // Adds to the scene `scene` points at now and returns the same typed pointer, so building and
  // placing fit in one expression.
  template <class T>
  T* put(T* entity) {
    scene->add(entity);
    return entity;
  }
  // Runs the scene's update pass `count` times at 1/64 s.
  void fly(int count) { frames.run(*scene, kStep, count); }
  // all<Puff> lists puffs in scene order, so back() is the newest; the result is null while no
  // puff exists.
  Puff* lastPuff() {
    auto puffs = all<Puff>(*scene);
    return puffs.empty() ? nullptr : puffs.back();
  }

  static constexpr float kStep = 1.0f / 64;  // s: an exact binary fraction keeps positions exact
  // field is the default scene; tests that need a fresh scene per case point `scene` at a local
  // Field or Game instead.
  Field field;
  Scene* scene = &field;
  Frames frames{world};
};

TEST_F(BulletTest, FliesItsRangeAndEndsInSmoke) {
  Listener* shooter = put(new Listener(10, 10));
  // Aimed 200 units to the right: velocity (240, 0), so each 1/64 s step moves 3.75 units.
  Bullet* bullet = put(new Bullet(shooter, 100, 100, 300, 100, 0));
  EXPECT_EQ(bullet->depthBias, 7.0f);
  EXPECT_EQ(bullet->vx, 240.0f);
  EXPECT_EQ(bullet->vy, 0.0f);
  EXPECT_FLOAT_EQ(bullet->lifeTime, 0.35f);
  EXPECT_FALSE(bullet->firedByPlayer);

  fly(22);  // 22 moves of 3.75 units
  ASSERT_TRUE(scene->contains(bullet));
  // 100 + 22 x 3.75 = 182.5, and 22/64 = 0.344 s is still inside the 0.35 s life.
  EXPECT_EQ(bullet->x, 182.5f);
  EXPECT_EQ(lastPuff(), nullptr);
  fly(1);  // 0.359 s of flight: out of time
  EXPECT_FALSE(scene->contains(bullet));
  ASSERT_NE(lastPuff(), nullptr);
  EXPECT_EQ(lastPuff()->firstSprite, sprite::kSmokePuff);
  EXPECT_EQ(lastPuff()->frameCount, 3);
  EXPECT_EQ(lastPuff()->frameTime, 0.05f);
  // The puff is at 182, the truncated position from before the last move (that move would have
  // reached 186.25), because the update ends the shot before moving.
  EXPECT_EQ(lastPuff()->x, 182.0f);
  EXPECT_EQ(lastPuff()->y, 100.0f);
  EXPECT_TRUE(g_reports.empty());
}

TEST_F(BulletTest, EndsInSmokeOnceBeyondAnEdge) {
  // Aimed diagonally, so the 240 units/s split over both axes gives about 2.65 units per step on
  // each.
  Bullet* bullet = put(new Bullet(nullptr, 630, 470, 730, 570, 0));
  fly(3);  // 630 + 3 x 2.65 = 637.95: still on the field
  ASSERT_TRUE(scene->contains(bullet));
  // The fourth step reaches about 640.6 by 480.6, past both edges, yet the update that moves it
  // there still keeps it.
  fly(1);
  ASSERT_TRUE(scene->contains(bullet));  // now beyond: caught on the next update
  const float beyondX = bullet->x;
  fly(1);
  EXPECT_FALSE(scene->contains(bullet));
  ASSERT_NE(lastPuff(), nullptr);
  EXPECT_EQ(lastPuff()->firstSprite, sprite::kSmokePuff);
  // The smoke sits at the truncated out-of-field x; it is not clamped back to the edge.
  EXPECT_EQ(lastPuff()->x, static_cast<int>(beyondX));
  EXPECT_GT(beyondX, 640.0f);
}

TEST_F(BulletTest, AnEdgeItselfIsStillOnTheField) {
  struct Case {
    int x, y;
    bool goesOn;
  };
  // The field runs from 0 to 640 across and 0 to 480 down, edges included; one unit past any edge
  // ends the shot on its first update.
  const Case cases[] = {{0, 0, true},      {640, 480, true}, {-1, 240, false},
                        {641, 240, false}, {320, -1, false}, {320, 481, false}};
  for (const Case& c : cases) {
    Bullet* bullet = put(new Bullet(nullptr, c.x, c.y, c.x, c.y, 0));
    EXPECT_EQ(bullet->update(kStep), c.goesOn) << c.x << "," << c.y;
  }
}

TEST_F(BulletTest, HitsTheFirstOfTwoOverlappingTargetsInListOrder) {
  for (bool nearFirst : {true, false}) {
    SCOPED_TRACE(nearFirst);
    Field local;
    scene = &local;
    Listener* shooter = put(new Listener(10, 10));
    Victim* a = new Victim(200, 100, false);
    Victim* b = new Victim(204, 101, false);
    put(nearFirst ? a : b);
    put(nearFirst ? b : a);
    Human* first = nearFirst ? a : b;
    Human* second = nearFirst ? b : a;
    // (202, 106) lies in both boxes: x 194..206 and 198..210, y 100..112 and 101..113. Only the
    // order in the scene decides which victim dies.
    Bullet* bullet = put(new Bullet(shooter, 202, 106, 202, 300, 0));
    Random::script({0, 0, 1});
    // The hit ends the bullet in that same update, with a blood puff at the bullet's own position
    // and one corpse.
    EXPECT_FALSE(bullet->update(kStep));
    EXPECT_FALSE(local.contains(first));
    EXPECT_TRUE(local.contains(second));
    EXPECT_EQ(all<Corpse>(local).size(), 1u);
    ASSERT_NE(lastPuff(), nullptr);
    EXPECT_EQ(lastPuff()->firstSprite, sprite::kBloodPuff);
    EXPECT_EQ(lastPuff()->x, 202.0f);
    EXPECT_EQ(lastPuff()->y, 106.0f);
  }
}

TEST_F(BulletTest, HitBoxIsTwelveWideAndTwelveHighAboveTheFeet) {
  struct Case {
    int x, y;
    bool hit;
  };
  // A target standing at (200, 100).
  const Case cases[] = {{194, 100, true},  {206, 112, true}, {193, 106, false},
                        {207, 106, false}, {200, 99, false}, {200, 113, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    Field local;
    scene = &local;
    put(new Corpse(10, 200, 100));
    Bullet* bullet = put(new Bullet(nullptr, c.x, c.y, c.x + 100, c.y, 0));
    // update returns false exactly when the corpse stops the bullet.
    EXPECT_EQ(bullet->update(kStep), !c.hit);
  }
}

TEST_F(BulletTest, ACorpseOnlyStopsTheBullet) {
  Listener* shooter = put(new Listener(10, 10));
  Corpse* corpse = put(new Corpse(17, 200, 100));
  Bullet* bullet = put(new Bullet(shooter, 190, 105, 300, 105, 0));
  // Each update tests before moving: the bullet stands at 190, then at 193.75, both outside the
  // box that starts at 194.
  fly(2);
  EXPECT_TRUE(scene->contains(bullet));
  fly(1);  // at 197.5: inside the corpse's box
  EXPECT_FALSE(scene->contains(bullet));
  EXPECT_TRUE(scene->contains(corpse));
  EXPECT_EQ(lastPuff()->firstSprite, sprite::kBloodPuff);
  EXPECT_EQ(lastPuff()->x, 197.0f);
  EXPECT_TRUE(g_reports.empty());
}

TEST_F(BulletTest, PassesThroughItsShooterAndLandsOnOthers) {
  Listener* shooter = put(new Listener(200, 100));
  Bullet* bullet = put(new Bullet(shooter, 201, 105, 301, 105, 0));
  // The muzzle (201, 105) is inside the shooter's own box, yet the update keeps the bullet.
  EXPECT_TRUE(bullet->update(kStep));
  // Another enemy is hit and the shooter hears of it... only for the kinds with a report.
  Victim* other = put(new Victim(210, 100, false));
  Random::script({0, 0, 1});
  // At 204.75 the bullet is already inside the box 204..216 of the victim placed after it; the
  // report is heard before the death call.
  fly(2);
  EXPECT_FALSE(scene->contains(other));
  EXPECT_TRUE(scene->contains(shooter));
  EXPECT_EQ(g_reports, (std::vector<std::string>{"killplayer", "die"}));
}

TEST_F(BulletTest, AProtectedVictimSurvivesButTheReportIsGiven) {
  Listener* shooter = put(new Listener(10, 10));
  Victim* victim = put(new Victim(200, 100, true));
  Bullet* bullet = put(new Bullet(shooter, 200, 101, 200, 300, 0));
  // With the counter reset, a count of 0 afterwards shows that a protected victim takes no random
  // draws; it also leaves no corpse.
  Random::resetCount();
  EXPECT_FALSE(bullet->update(kStep));
  EXPECT_TRUE(scene->contains(victim));
  EXPECT_EQ(g_reports, (std::vector<std::string>{"killplayer", "die"}));
  EXPECT_EQ(Random::count(), 0u);
  EXPECT_EQ(lastPuff()->firstSprite, sprite::kBloodPuff);
  EXPECT_TRUE(all<Corpse>(*scene).empty());
}

TEST_F(BulletTest, AShooterGoneBeforeTheHitHearsNothing) {
  Listener* shooter = put(new Listener(10, 10));
  Victim* victim = put(new Victim(200, 100, false));
  Bullet* bullet = put(new Bullet(shooter, 190, 105, 300, 105, 0));
  // The bullet still names the removed shooter. The expected list shows the newcomer hears nothing
  // and the victim's die gets a null killer.
  scene->remove(shooter);
  // Someone new may be built where the shooter lived; it must not be taken for it.
  Listener* newcomer = put(new Listener(10, 10));
  Random::script({0, 0, 1});
  fly(3);
  EXPECT_FALSE(scene->contains(victim));
  EXPECT_FALSE(scene->contains(bullet));
  EXPECT_TRUE(scene->contains(newcomer));
  EXPECT_EQ(g_reports, (std::vector<std::string>{"die by nobody"}));
}

TEST_F(BulletTest, OnlyThePlayersHitsScoreAndOnlyInAGame) {
  Game game;
  for (Civvie* civvie : all<Civvie>(game)) game.remove(civvie);
  // A Game starts with civilians; they are removed and a zero-time base Scene update runs before
  // the test places its own figures.
  game.Scene::update(0.0f);
  scene = &game;
  Player* marine = game.player;
  marine->x = 20;
  marine->y = 20;
  Listener* enemy = put(new Listener(30, 400));
  // firedByPlayer is set because the shooter is the game's player; the Listener's bullet in the
  // first test reports false.
  EXPECT_TRUE(Bullet(marine, 0, 0, 1, 0, 0).firedByPlayer);

  put(new Bystander(sprite::kKrasnykFamily, 200, 100, false));
  put(new Bullet(marine, 200, 105, 200, 300, 0));
  fly(1);
  // +100 for a Krasnyk-family victim of the player's shot; the protected one adds another 100
  // while surviving, so only two corpses remain at the end.
  EXPECT_EQ(game.score, 100);

  // A protected victim still pays.
  put(new Bystander(sprite::kKrasnykFamily, 300, 100, true));
  put(new Bullet(marine, 300, 105, 300, 300, 0));
  fly(1);
  EXPECT_EQ(game.score, 200);

  // Enemy fire never changes the score.
  put(new Bystander(sprite::kCivvieFamily, 400, 100, false));
  put(new Bullet(enemy, 400, 105, 400, 300, 0));
  fly(1);
  EXPECT_EQ(game.score, 200);
  EXPECT_EQ(all<Corpse>(game).size(), 2u);
}

TEST_F(BulletTest, TheVictimsClassSetsTheScoreAndTheReport) {
  struct Case {
    const char* victim;
    int scoreChange;
    const char* report;
  };
  const std::vector<Case> cases = {
      {"civvie", -50, "killcivvie"},
      {"converting civvie", -50, "killcivvie"},
      {"krasnyk", 100, "killkrasnyk"},
      {"player", 100, "killplayer"},
  };
  auto makeVictim = [](const std::string& kind) -> Human* {
    if (kind == "player") return new Player(200, 100, false);
    if (kind == "krasnyk") return new Krasnyk(200, 100);
    auto* civvie = new Civvie(200, 100, false);
    civvie->converting = kind == "converting civvie";
    return civvie;
  };
  for (const Case& c : cases) {
    {
      Game game;
      for (Civvie* civvie : all<Civvie>(game)) game.remove(civvie);
      game.add(makeVictim(c.victim));
      game.add(new Bullet(game.player, 200, 105, 200, 300, 0));
      game.Scene::update(kStep);
      EXPECT_EQ(game.score, c.scoreChange) << c.victim;
    }
    g_reports.clear();
    Field other;
    auto* listener = new Listener(10, 10);
    other.add(listener);
    other.add(makeVictim(c.victim));
    other.add(new Bullet(listener, 200, 105, 200, 300, 0));
    other.update(kStep);
    EXPECT_EQ(g_reports, std::vector<std::string>{c.report}) << c.victim;
  }
}

TEST_F(BulletTest, OutsideAGameTheMarinesHitsScoreNothing) {
  // A bare Field holds no score, yet the player's hit still kills and leaves a corpse.
  Player* marine = put(new Player(20, 20, false));
  Human* target = put(new Bystander(sprite::kKrasnykFamily, 200, 100, false));
  put(new Bullet(marine, 200, 105, 200, 300, 0));
  fly(1);
  EXPECT_FALSE(scene->contains(target));
  EXPECT_EQ(all<Corpse>(*scene).size(), 1u);
}

TEST_F(BulletTest, AimedAtItsMuzzleItWaitsOutItsTime) {
  // Muzzle and aim point coincide, so the velocity is zero; the bullet waits until the 23rd step
  // passes 0.35 s, then smokes where it stood.
  Bullet* bullet = put(new Bullet(nullptr, 50, 60, 50, 60, 0));
  EXPECT_EQ(bullet->vx, 0.0f);
  EXPECT_EQ(bullet->vy, 0.0f);
  fly(22);
  EXPECT_TRUE(scene->contains(bullet));
  EXPECT_EQ(bullet->x, 50.0f);
  fly(1);
  EXPECT_FALSE(scene->contains(bullet));
  EXPECT_EQ(lastPuff()->firstSprite, sprite::kSmokePuff);
  EXPECT_EQ(lastPuff()->x, 50.0f);
}

TEST_F(BulletTest, ARangeCutOfItsWholeRangeEndsAtOnce) {
  // The flight covers 240 x 0.35 = 84 units, so a cut of 84, or of the whole 100-unit span, ends
  // the shot on an update of just 0.001 s, at the muzzle.
  for (int cut : {84, 100}) {
    Bullet* bullet = put(new Bullet(nullptr, 50, 60, 150, 60, cut));
    EXPECT_FALSE(bullet->update(0.001f)) << cut;
    EXPECT_EQ(lastPuff()->x, 50.0f);
    EXPECT_EQ(lastPuff()->firstSprite, sprite::kSmokePuff);
  }
}

TEST_F(BulletTest, DrawsItsSpriteAtItsTruncatedPosition) {
  Bullet bullet(nullptr, 10, 10, 10, 20, 0);
  bullet.x = 12.9f;
  bullet.y = 33.2f;
  // Drawing truncates (12.9, 33.2) to (12, 33); drawShadow then adds no sprite.
  bullet.draw();
  ASSERT_EQ(world.graphics.sprites.size(), 1u);
  EXPECT_EQ(world.graphics.sprites[0].id, sprite::kBullet);
  EXPECT_EQ(world.graphics.sprites[0].x, 12);
  EXPECT_EQ(world.graphics.sprites[0].y, 33);
  bullet.drawShadow();
  EXPECT_EQ(world.graphics.sprites.size(), 1u);
}

}  // namespace
