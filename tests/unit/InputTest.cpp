/*
 * Feeds input through a scripted platform in a TestWorld and checks what the engine reports after
 * each poll. Events are queued on the platform, one poll applies them, and the engine's key,
 * button, pointer and quit state is read afterwards. Cases that need clean key or quit state build
 * their own TestWorld; the rest share the fixture's world.
 */
#include <string>
#include <vector>

#include "TestWorld.h"

namespace {

// One frame's events, written as a string: "d" key down, "u" key up.
struct KeyFrame {
  std::string events;
  bool down;
  bool pressed;
};

struct KeyCase {
  const char* name;
  std::vector<KeyFrame> frames;
};

// Events in one frame's string are applied in order before a single poll, so only the last one
// decides the polled state. "du" leaves the key up with no press, and "ud" after a held frame
// counts as a fresh press.
TEST_F(Headless, KeyStateFollowsEventsFrameByFrame) {
  const std::vector<KeyCase> cases = {
      {"held over several frames", {{"d", true, true}, {"", true, false}, {"", true, false}, {"u", false, false}}},
      {"tapped between two polls is lost", {{"du", false, false}, {"", false, false}}},
      {"released and pressed again between polls", {{"d", true, true}, {"ud", true, true}, {"", true, false}}},
      {"release then idle", {{"d", true, true}, {"u", false, false}, {"", false, false}}},
  };
  constexpr int kKey = key::kA;
  for (const KeyCase& c : cases) {
    TestWorld fresh;
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
      // Any character other than 'd' is sent as a key up.
      for (char e : c.frames[f].events) e == 'd' ? fresh.platform.keyDown(kKey) : fresh.platform.keyUp(kKey);
      fresh.poll();
      EXPECT_EQ(fresh.engine.keyDown(kKey), c.frames[f].down) << c.name << ", frame " << f;
      EXPECT_EQ(fresh.engine.keyPressed(kKey), c.frames[f].pressed) << c.name << ", frame " << f;
    }
  }
}

TEST_F(Headless, ButtonsKeepTheSameStatesAndIgnoreNumbersPastTheTable) {
  world.platform.buttonDown(button::kRight);
  world.poll();
  EXPECT_TRUE(world.engine.buttonDown(button::kRight));
  EXPECT_TRUE(world.engine.buttonPressed(button::kRight));
  world.poll();
  EXPECT_TRUE(world.engine.buttonDown(button::kRight));
  EXPECT_FALSE(world.engine.buttonPressed(button::kRight));

  // The table has 8 bytes; a ninth button must not spill into anything.
  const unsigned char before[button::kCount] = {0, 0, 0, 1, 0, 0, 0, 0};
  // Button numbers 8 and 200 lie past the 8-entry table. before[] is the table as the right button
  // left it, and it must not change.
  world.platform.buttonDown(8);
  world.platform.buttonDown(200);
  world.poll();
  for (int b = 0; b < button::kCount; ++b) EXPECT_EQ(world.engine.buttonState[b], before[b]) << b;
  // Out-of-range buttons must not move the pointer either.
  EXPECT_EQ(world.engine.mouseX(), Engine::kPointerStartX);
}

// Window pixels halve into logical units and y is flipped: x = px / 2 and y = 240 - py / 2 with
// integer division. So (2, 3) gives (1, 239) and (639, 479) gives (319, 1).
TEST_F(Headless, PointerMapsWindowPixelsToLogicalUnitsUpwards) {
  EXPECT_EQ(world.engine.mouseX(), Engine::kPointerStartX);
  EXPECT_EQ(world.engine.mouseY(), Engine::kPointerStartY);
  struct Corner {
    int px, py, x, y;
  };
  const Corner corners[] = {{0, 0, 0, 240}, {639, 479, 319, 1}, {1, 1, 0, 240}, {2, 3, 1, 239}, {320, 240, 160, 120}};
  for (const Corner& c : corners) {
    world.platform.moveMouse(c.px, c.py);
    world.poll();
    EXPECT_EQ(world.engine.mouseX(), c.x) << c.px << "," << c.py;
    EXPECT_EQ(world.engine.mouseY(), c.y) << c.px << "," << c.py;
  }
  // A click carries no position of its own.
  world.platform.buttonDown(button::kLeft);
  world.poll();
  // The pointer stays where the last move left it: (320, 240) mapped to x = 160.
  EXPECT_EQ(world.engine.mouseX(), 160);
}

TEST_F(Headless, AltF4QuitsWithTheLeftAltOnly) {
  struct Chord {
    const char* name;
    std::vector<int> keys;
    bool quits;
  };
  const std::vector<Chord> chords = {
      {"left Alt then F4", {key::kLeftAlt, key::kF4}, true},
      {"F4 then left Alt", {key::kF4, key::kLeftAlt}, true},
      {"right Alt and F4", {key::kRightAlt, key::kF4}, false},
      {"F4 alone", {key::kF4}, false},
  };
  for (const Chord& chord : chords) {
    TestWorld fresh;
    // One key per frame: the chord builds up over polls.
    for (int k : chord.keys) {
      fresh.platform.keyDown(k);
      fresh.poll();
    }
    // Quitting is read from the global g_running flag. Only the left Alt with F4, in either order,
    // clears it.
    EXPECT_EQ(!g_running, chord.quits) << chord.name;
  }
}

TEST_F(Headless, CloseRequestStopsTheLoop) {
  world.poll();
  EXPECT_TRUE(g_running);
  world.platform.requestClose();
  world.poll();
  EXPECT_FALSE(g_running);
}

}  // namespace
