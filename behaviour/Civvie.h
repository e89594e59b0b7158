#pragma once

#include <string>

#include "behaviour/Talker.h"

// A civilian: strolls about, now and then opens small talk, politics or courtship
// with another free civilian nearby, answers the agitators, and at the end of a
// successful agitation turns into one of them.
class Civvie : public Talker {
 public:
  Civvie(int x, int y, bool startProtected);

  // False exactly when the civilian has just turned into an agitator.
  bool update(float dt) override;
  Kind kind() const override { return Kind::kCivvie; }
  void receive(std::string message, Human* sender) override;

  // The first civilian in list order, other than the seeker and not already taken,
  // standing closer than kTalkDistance to it; null if there is none.
  static Civvie* findFreeCivvie(const Human& seeker);

  bool converting = false;  // agreed to turn: counted as an enemy from now on

  static constexpr float kSpeed = 20.0f;          // units per second
  static constexpr float kTalkDistance = 60.0f;   // units, strictly closer to be talked to
  static constexpr int kChatSpread = 200;         // tenths of a second
  static constexpr float kChatMinimum = 10.0f;    // s
  static constexpr float kRestScale = 256.0f;     // the rest after a stride is 0..~4 s
  static constexpr int kPopulationLimit = 50;     // civilians in a Game at which courtship fails
  static constexpr int kBirthSpread = 32;         // units: a new-born lands -16..15 off the middle
  static constexpr int kConversionPenalty = 200;  // points
  // Strides toward an edge closer than these turn back half the time.
  static constexpr int kSideTurnBack = 60;    // units from the left and right edges
  static constexpr int kBottomTurnBack = 22;  // units from the bottom edge
  static constexpr int kTopTurnBack = 38;     // units from the top edge

 private:
  // Who a line is taken from before it is answered.
  enum class Heeds {
    kFreeOrPartner,   // when free or from the partner, who is the sender from now on
    kAnyWithPartner,  // from anybody, while it has a partner to turn to
  };
  // One line a civilian answers: who it heeds it from, and the answer.
  struct Answer {
    const char* line;
    Heeds heeds;
    void (*reply)(Civvie& self);
  };
  // Every line a civilian answers, and nothing else.
  static const Answer kAnswers[];
  static const Answer* answerTo(const std::string& line);

  bool endHold() override;
  void steer(Stride& stride) override;
  void openConversation();
  void answerLove();
  void answerCashLove();
  void answerHi();
  void answerIdeology();
  void answerIdeology2();
  void answerKrasnykHi();
  void giveBirth();
  void convert();
};
