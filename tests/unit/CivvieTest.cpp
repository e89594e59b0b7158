#include <cmath>
#include <string>
#include <vector>

#include "TalkWorld.h"
#include "behaviour/Message.h"
#include "entities/Corpse.h"

namespace {

using Lines = std::vector<std::string>;

class CivvieTest : public TalkTest {};

// Each line of a conversation is handed over about 1.0 s after the one it answers:
// one frame more or less, depending on whether the listener runs before or after the
// speaker in that frame.
void expectPaced(const Transcript& transcript, float dt) {
  for (std::size_t i = 0; i < transcript.lines.size(); ++i) {
    const float step = static_cast<float>(i + 1);
    EXPECT_GE(transcript.lines[i].time, step - i * dt - 0.001f) << transcript.lines[i].line;
    EXPECT_LE(transcript.lines[i].time, step + step * dt + 0.001f) << transcript.lines[i].line;
  }
}

void expectNothingSilentHandedOver(const Transcript& transcript) {
  for (const Heard& heard : transcript.lines) {
    EXPECT_NE(heard.line, message::kNone);
    EXPECT_NE(heard.line, message::kTransform);
  }
}

TEST_F(CivvieTest, ConstructionWalksSlowlyAndWaitsTenToThirtySecondsToChat) {
  useField();
  Random::script({199});
  Civvie* c = new Civvie(50, 60, true);
  scene().add(c);
  EXPECT_EQ(c->speed, 20.0f);
  EXPECT_EQ(c->spriteBase, 13);
  EXPECT_EQ(c->invulnerableTime, 1.0f);
  EXPECT_FLOAT_EQ(c->chatTimer, 29.9f);
  EXPECT_EQ(c->actionTimer, 0.0f);
  EXPECT_EQ(c->talkState, Civvie::kIdle);
  EXPECT_FALSE(c->partner.isSet());
  EXPECT_FALSE(c->converting);
  EXPECT_EQ(c->pendingMessage, "");
}

TEST_F(CivvieTest, FindsTheFirstFreeCivilianInListOrderStrictlyWithinSixtyUnits) {
  useField();
  Civvie* seeker = civvie("seeker", 100, 100);
  Civvie* far = civvie("far", 160, 100);      // exactly 60 away
  Civvie* taken = civvie("taken", 110, 100);  // nearest, but already talking
  Civvie* first = civvie("first", 150, 100);
  Civvie* nearer = civvie("nearer", 120, 100);
  taken->partner = far;
  EXPECT_EQ(Civvie::findFreeCivvie(*seeker), first);
  first->x = 160.0f;
  EXPECT_EQ(Civvie::findFreeCivvie(*seeker), nearer);
  far->x = 159.9f;
  first->x = 159.9f;
  EXPECT_EQ(Civvie::findFreeCivvie(*seeker), far);
  EXPECT_EQ(Civvie::findFreeCivvie(*far), seeker);  // never itself
}

TEST_F(CivvieTest, TalksAtFiftyNineNineUnitsButNotAtSixty) {
  struct Case {
    float distance;
    Lines course;
  };
  const Case cases[] = {{60.0f, {}}, {59.9f, {"b<a:hi"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    useField();
    Civvie* a = civvie("a", 100, 100);
    Civvie* b = civvie("b", 100 + static_cast<int>(c.distance), 100);
    b->x = 100.0f + c.distance;
    a->chatTimer = 0.05f;
    Random::script({8, 1, 0, /*b answers*/ 1, 0});
    run(1.5f);
    EXPECT_EQ(transcript.course(), c.course);
    if (c.course.empty()) {
      // It keeps looking every frame and keeps nobody.
      EXPECT_FALSE(a->partner.isSet());
      EXPECT_LT(a->chatTimer, 0.0f);
      EXPECT_EQ(Random::scriptedLeft(), 5u);
    }
  }
}

// Whole exchanges between two civilians 40 units apart; the opener's chat timer runs
// out in the first frame.
struct Exchange {
  const char* name;
  std::deque<int> draws;
  Lines course;
  int openerIcon;
  int listenerIcon;  // the icon of the listener's last line
};

TEST_F(CivvieTest, SmallTalkAndPolitics) {
  const Exchange cases[] = {
      {"small talk", {8, 1, 0, /*b*/ 0, 0}, {"b<a:hi"}, 33, 32},
      {"small talk, sad", {11, 0, 0, /*b*/ 1, 0}, {"b<a:hi"}, 32, 33},
      {"politics cut short", {12, 1, 0, /*b*/ 0, 0}, {"b<a:ideology"}, 26, 28},
      {"politics", {15, 0, 0, /*b*/ 1, 1, 0, /*a*/ 1, 0, 0}, {"b<a:ideology", "a<b:ideology2"}, 29, 26},
      {"politics, content", {12, 1, 0, /*b*/ 1, 0, 0, /*a*/ 0, 0}, {"b<a:ideology", "a<b:ideology2"}, 33, 27},
  };
  for (const Exchange& c : cases) {
    SCOPED_TRACE(c.name);
    useField();
    Civvie* a = civvie("a", 100, 100);
    Civvie* b = civvie("b", 140, 100);
    a->chatTimer = 0.05f;
    Random::script(c.draws);
    runUntil(3.0f, [] { return Random::scriptedLeft() == 0; });
    EXPECT_EQ(transcript.course(), c.course);
    EXPECT_EQ(Random::scriptedLeft(), 0u);
    EXPECT_EQ(a->emoteIcon, c.openerIcon);
    EXPECT_EQ(b->emoteIcon, c.listenerIcon);
    // Both stood still, facing each other, and nobody replies to the closing line.
    run(5.0f - transcript.now);
    EXPECT_EQ(transcript.course(), c.course);
    expectPaced(transcript, dt);
    expectNothingSilentHandedOver(transcript);
    EXPECT_FALSE(a->partner.isSet());
    EXPECT_FALSE(b->partner.isSet());
  }
}

TEST_F(CivvieTest, ListenerStopsAndTurnsToTheOpener) {
  useField();
  Civvie* a = civvie("a", 100, 100);
  Civvie* b = civvie("b", 140, 100);
  b->moveTo(300, 100);
  b->actionTimer = kNever;
  a->chatTimer = 0.05f;
  Random::script({8, 1, 0, 1, 0});
  runUntil(2.0f, [&] { return !transcript.lines.empty(); });
  ASSERT_EQ(transcript.course(), Lines{"b<a:hi"});
  EXPECT_EQ(b->targetX, b->x);
  EXPECT_EQ(b->facing, Human::kFacingLeft);
  EXPECT_EQ(a->facing, Human::kFacingRight);
}

struct Courtship {
  const char* name;
  bool inGame;
  int civvies;  // counted by the Game
  std::deque<int> draws;
  Lines course;
  float birthTime;  // 0: nobody is born
};

TEST_F(CivvieTest, CourtshipEndsInABirthOnlyInAGameBelowFiftyCivilians) {
  // Draws: a opens (16ths, chat), then each say draws its chat timer; the birth
  // draws dx and dy, and the new-born its chat timer.
  const Lines direct = {"b<a:love", "a<b:love2", "b<a:love3", "a<b:love4"};
  const Lines viaCash = {"b<a:love", "a<b:cashlove", "b<a:love2", "a<b:love3", "b<a:love4"};
  const Lines refused = {"b<a:love", "a<b:whatlove"};
  const Courtship cases[] = {
      {"direct", true, 12, {0, 0, /*b*/ 6, 0, /*a*/ 0, /*b*/ 0, /*birth*/ 20, 0, 7}, direct, 4.0f},
      {"at 49", true, 49, {0, 0, 0, 0, 0, 0, 20, 0, 7}, direct, 4.0f},
      {"at 50", true, 50, {0, 0, 0, 0, /*a*/ 0}, refused, 0.0f},
      {"cashlove",
       true,
       12,
       {7, 0, /*b*/ 7, 0, /*a*/ 1, 0, /*b*/ 0, /*a*/ 0, /*birth*/ 20, 0, 7},
       viaCash,
       5.0f},
      {"cashlove refused",
       true,
       12,
       {0, 0, 8, 0, /*a*/ 0, 0, /*b*/ 0},
       {"b<a:love", "a<b:cashlove", "b<a:whatlove"},
       0.0f},
      {"cashlove at 50",
       true,
       50,
       {0, 0, 8, 0, /*a, no coin*/ 0, /*b*/ 0},
       {"b<a:love", "a<b:cashlove", "b<a:whatlove"},
       0.0f},
      {"outside a Game", false, 0, {0, 0, 0, 0, 0, 0}, direct, 0.0f},
  };
  for (const Courtship& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.inGame) {
      useGame();
      game().civvieCount = c.civvies;
    } else {
      useField();
    }
    Civvie* a = civvie("a", 100, 100);
    civvie("b", 140, 100);
    a->chatTimer = 0.05f;
    Random::script(c.draws);
    float bornAt = 0.0f;
    Civvie* child = nullptr;
    float bornX = 0.0f, bornY = 0.0f, bornProtection = 0.0f;
    runUntil(7.0f, [&] {
      const std::vector<Civvie*> civvies = all<Civvie>(scene());
      if (child == nullptr && civvies.size() == 3) {
        child = civvies[2];
        bornAt = transcript.now;
        bornX = child->x;
        bornY = child->y;
        bornProtection = child->invulnerableTime;
      }
      return false;
    });
    EXPECT_EQ(transcript.course(), c.course);
    EXPECT_EQ(Random::scriptedLeft(), 0u);
    expectPaced(transcript, dt);
    const std::vector<Civvie*> civvies = all<Civvie>(scene());
    if (c.birthTime == 0.0f) {
      EXPECT_EQ(civvies.size(), 2u);
      continue;
    }
    // Born where the one who heard "love4" stood with its partner: half-way, shifted
    // by 20 - 16 across and 0 - 16 down, and protected for its first second.
    EXPECT_NEAR(bornAt, c.birthTime, 0.5f);
    EXPECT_EQ(transcript.lines.back().line, "love4");
    EXPECT_EQ(bornAt, transcript.lines.back().time);
    ASSERT_EQ(civvies.size(), 3u);
    // Updated once in the pass it was born in: one frame's walk and protection gone.
    EXPECT_NEAR(bornX, 124.0f, 2.0f);
    EXPECT_NEAR(bornY, 84.0f, 2.0f);
    EXPECT_FLOAT_EQ(bornProtection, 1.0f - dt);
  }
}

TEST_F(CivvieTest, NewBornLandsUnclampedBetweenThePairAndIsProtected) {
  useGame();
  Civvie* a = civvie("a", 3, 5);
  Civvie* b = civvie("b", 10, 8);
  a->partner = b;
  Random::script({0, 0, 7});
  a->receive(message::kLove4, b);
  const std::vector<Civvie*> civvies = all<Civvie>(scene());
  ASSERT_EQ(civvies.size(), 3u);
  // (6.5 - 16, 6.5 - 16) truncated toward zero: outside the field, left to walk back.
  EXPECT_EQ(civvies[2]->x, -9.0f);
  EXPECT_EQ(civvies[2]->y, -9.0f);
  EXPECT_EQ(civvies[2]->invulnerableTime, 1.0f);
  EXPECT_FLOAT_EQ(civvies[2]->chatTimer, 10.7f);
  EXPECT_EQ(a->pendingMessage, "");  // nothing is said
}

TEST_F(CivvieTest, LaterCourtshipLinesWithoutAPartnerAreIgnored) {
  const std::string lines[] = {message::kLove2, message::kLove3, message::kLove4};
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    useGame();
    Civvie* lonely = civvie("lonely", 100, 100);
    Civvie* suitor = civvie("suitor", 120, 100);
    Random::resetCount();
    lonely->receive(line, suitor);
    EXPECT_EQ(lonely->talkState, Civvie::kIdle);
    EXPECT_EQ(lonely->emoteIcon, 0);
    EXPECT_FALSE(lonely->partner.isSet());
    EXPECT_EQ(all<Civvie>(scene()).size(), 2u);
    EXPECT_EQ(Random::count(), 0u);
  }
}

TEST_F(CivvieTest, TwoOpenersForOneCivilianTheFirstLineToArriveWins) {
  useField();
  Civvie* c = civvie("c", 100, 100);
  Civvie* a = civvie("a", 70, 100);
  Civvie* b = civvie("b", 130, 100);
  a->chatTimer = 0.05f;
  b->chatTimer = 0.25f;
  // a: "hi" (smiley); b two frames later: "ideology"; c answers a's line only.
  Random::script({8, 1, 0, /*b*/ 12, 1, 0, /*c*/ 1, 0});
  run(4.0f);
  EXPECT_EQ(transcript.course(), (Lines{"c<a:hi", "c<b:ideology"}));
  EXPECT_LT(transcript.lines[0].time, transcript.lines[1].time);
  // The second line changed nothing: no draw, no icon, no partner.
  EXPECT_EQ(Random::scriptedLeft(), 0u);
  EXPECT_EQ(c->emoteIcon, 33);
  EXPECT_FALSE(b->partner.isSet());  // b held, heard nothing and let go
  EXPECT_EQ(b->talkState, Civvie::kIdle);
}

// One civilian at a time lives in this one slot, so the next is built at the
// address of the last: a remembered pointer alone cannot tell them apart.
class Recycled : public Spy<Civvie> {
 public:
  using Spy<Civvie>::Spy;
  static void* operator new(std::size_t) { return storage; }
  static void operator delete(void*) {}

 private:
  alignas(std::max_align_t) static inline unsigned char storage[1024];
};
static_assert(sizeof(Recycled) <= 1024);

TEST_F(CivvieTest, APartnerShotMidConversationIsNeverAddressedNorItsSuccessor) {
  useField();
  Civvie* a = civvie("a", 100, 100);
  auto* b = new Recycled(140, 100, false);
  b->actionTimer = kNever;
  b->chatTimer = kNever;
  place(b, "b");
  a->chatTimer = 0.05f;
  Random::script({0, 0});  // a says "love"
  run(0.5f);
  void* const address = b;
  b->die(nullptr);
  auto* successor = new Recycled(140, 100, false);
  ASSERT_EQ(static_cast<void*>(successor), address);
  successor->actionTimer = kNever;
  successor->chatTimer = kNever;
  place(successor, "successor");
  run(1.0f);
  EXPECT_TRUE(transcript.lines.empty());  // "love" went nowhere
  EXPECT_EQ(a->talkState, Civvie::kHolding);
  // Still taken by the one it lost: the newcomer is refused.
  a->receive(message::kHi, successor);
  EXPECT_EQ(a->pendingMessage, "love");
  run(1.3f);
  EXPECT_EQ(a->talkState, Civvie::kIdle);
  EXPECT_FALSE(a->partner.isSet());
  EXPECT_EQ(all<Corpse>(scene()).size(), 1u);
}

TEST_F(CivvieTest, UnknownLinesGetTheQuestionMarkAndChangeNothing) {
  useField();
  Civvie* c = civvie("c", 100, 100);
  Civvie* other = civvie("other", 120, 100);
  testing::internal::CaptureStdout();
  c->receive("krasnyk_us1", other);
  c->receive("killcivvie", nullptr);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "unknown message: \"krasnyk_us1\"?\nunknown message: \"killcivvie\"?\n");
  EXPECT_EQ(c->emoteIcon, 28);
  EXPECT_FALSE(c->partner.isSet());
  EXPECT_EQ(c->talkState, Civvie::kIdle);
}

struct Stride {
  const char* name;
  bool inGame;
  int x;
  std::deque<int> draws;
  float targetX;
};

TEST_F(CivvieTest, StridesTurnBackFromTheEdgesHalfTheTimeOnlyInAGame) {
  // 768/1024 of a turn points left; 40 + 40 + 20 = 100 units; the rest draws 256.
  const Stride cases[] = {
      {"game, turns", true, 30, {768, 40, 40, 1, 256}, 130.0f},
      {"game, goes on", true, 30, {768, 40, 40, 0, 256}, 8.0f},
      {"game, far from the edge", true, 300, {768, 40, 40, 256}, 200.0f},
      {"menu never turns", false, 30, {768, 40, 40, 256}, 8.0f},
  };
  for (const Stride& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.inGame)
      useGame();
    else
      useField();
    Civvie* walker = civvie("walker", c.x, 200);
    walker->actionTimer = 0.0f;
    Random::script(c.draws);
    walker->update(0.1f);
    EXPECT_EQ(Random::scriptedLeft(), 0u);
    EXPECT_NEAR(walker->targetX, c.targetX, 0.001f);
    EXPECT_NEAR(walker->targetY, 200.0f, 0.001f);
    // Added to the overshoot: -0.1 + 256/256 + 100/20 + 0.3.
    EXPECT_NEAR(walker->actionTimer, 6.2f, 0.0001f);
  }
}

}  // namespace
