#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FieldWorld.h"
#include "behaviour/Civvie.h"
#include "behaviour/Krasnyk.h"
#include "scenes/Game.h"

// One line as it reached a listener: when, who heard it, what, from whom.
struct Heard {
  float time;
  std::string listener;
  std::string line;
  std::string speaker;
};

// Everything said to the named figures of a test, in the order it arrived.
struct Transcript {
  std::vector<Heard> lines;
  std::map<const Human*, std::string> names;
  float now = 0.0f;  // s since the conversation started

  std::string nameOf(const Human* who) const {
    if (who == nullptr) return "nobody";
    auto found = names.find(who);
    return found != names.end() ? found->second : "?";
  }
  // "listener<speaker:line" for each line, to compare with an expected course.
  std::vector<std::string> course() const {
    std::vector<std::string> out;
    for (const Heard& h : lines) out.push_back(h.listener + "<" + h.speaker + ":" + h.line);
    return out;
  }
};

inline Transcript* g_transcript = nullptr;

// A civilian or an agitator whose every received line goes into the transcript
// before it reacts.
template <class Kind>
class Spy : public Kind {
 public:
  using Kind::Kind;
  void receive(std::string line, Human* sender) override {
    if (g_transcript != nullptr)
      g_transcript->lines.push_back(
          {g_transcript->now, g_transcript->nameOf(this), line, g_transcript->nameOf(sender)});
    Kind::receive(line, sender);
  }
};

// A Game with nobody in it but the marine (far off at its start point) and the
// reticule; the test places the talkers. The scene is stepped without the Game's
// own rules, which play no part in a conversation.
class TalkTest : public Headless {
 protected:
  TalkTest() { g_transcript = &transcript; }
  ~TalkTest() override { g_transcript = nullptr; }

  void useGame() {
    leaveScene();
    game_ = std::make_unique<Game>();
    // Whatever else the Game starts with would talk too.
    for (Civvie* civvie : all<Civvie>(*game_)) game_->remove(civvie);
    for (Krasnyk* krasnyk : all<Krasnyk>(*game_)) game_->remove(krasnyk);
    compact();
  }
  void useField() {
    leaveScene();
    field_ = std::make_unique<Field>();
  }
  // A scene's destructor clears g_scene (and a Game's g_game): the old one goes first.
  void leaveScene() {
    field_.reset();
    game_.reset();
    transcript = {};
  }
  Scene& scene() { return game_ ? static_cast<Scene&>(*game_) : static_cast<Scene&>(*field_); }
  Game& game() { return *game_; }

  // A civilian that neither walks nor opens a conversation unless the test says so.
  Spy<Civvie>* civvie(const std::string& name, int x, int y) {
    auto* c = new Spy<Civvie>(x, y, false);
    c->actionTimer = kNever;
    c->chatTimer = kNever;
    place(c, name);
    return c;
  }
  Spy<Krasnyk>* krasnyk(const std::string& name, int x, int y) {
    auto* k = new Spy<Krasnyk>(x, y);
    k->actionTimer = kNever;
    k->chatTimer = kNever;
    place(k, name);
    return k;
  }
  void place(Human* who, const std::string& name) {
    scene().add(who);
    transcript.names[who] = name;
  }

  // Runs the scene's entities (not the Game's rules) for `seconds`, or until `until`
  // holds after a frame.
  template <class Stop>
  void runUntil(float seconds, Stop until) {
    const int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) {
      transcript.now += dt;
      scene().Scene::update(dt);
      if (until()) return;
    }
  }
  void run(float seconds) {
    runUntil(seconds, [] { return false; });
  }

  void compact() {
    auto& list = scene().entities;
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
  }

  static constexpr float kNever = 1000.0f;  // s: a timer that does not run out in a test
  float dt = 0.1f;
  Transcript transcript;

 private:
  std::unique_ptr<Game> game_;
  std::unique_ptr<Field> field_;
};
