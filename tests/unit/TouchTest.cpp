// Fingers play as the mouse: the reticule goes under a finger before its press, a
// second finger shoots, a finger put down while the fire control is held only aims,
// and a tap shorter than a frame is still seen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "app/comforts/TouchPlatform.h"
#include "scenes/Menu.h"

namespace {

InputEvent finger(int type, int number, int x, int y) {
  InputEvent event;
  event.type = type;
  event.control = number;
  event.x = static_cast<std::uint16_t>(x);
  event.y = static_cast<std::uint16_t>(y);
  return event;
}
InputEvent down(int number, int x, int y) {
  return finger(InputEvent::kFingerDown, number, x, y);
}
InputEvent moved(int number, int x, int y) {
  return finger(InputEvent::kFingerMotion, number, x, y);
}
InputEvent up(int number, int x, int y) {
  return finger(InputEvent::kFingerUp, number, x, y);
}
InputEvent rightButton(bool held) {
  InputEvent event;
  event.type = held ? InputEvent::kButtonDown : InputEvent::kButtonUp;
  event.button = button::kRight;
  return event;
}

// An Engine whose input comes through the touch layer.
struct TouchWorld {
  ScriptedPlatform machine;
  TouchPlatform touch{machine};
  RecordingGraphics graphics;
  RecordingAudio audio;
  Engine engine{touch, graphics, audio};

  TouchWorld() {
    g_engine = &engine;
    g_running = true;
    g_nextScene = scene_code::kMenu;
    Random::seed(1);
  }
  ~TouchWorld() { g_engine = nullptr; }

  void send(const std::vector<InputEvent>& events) {
    for (const InputEvent& event : events) machine.push(event);
    engine.pollInput();
  }
  bool left() const { return engine.buttonDown(button::kLeft); }
  bool right() const { return engine.buttonDown(button::kRight); }
};

struct Step {
  std::vector<InputEvent> events;  // one poll's
  bool left;
  bool right;
  int pointerX;  // window pixels
  int pointerY;
};

struct Case {
  const char* what;
  std::vector<Step> steps;
};

TEST(Touch, FingersGiveThePointerAndTheButtonsTheyStandFor) {
  const std::vector<Case> cases = {
      {"a finger walks to where it is and drags the reticule along",
       {{{down(7, 400, 300)}, true, false, 400, 300},
        {{moved(7, 420, 310)}, true, false, 420, 310},
        {{up(7, 420, 310)}, false, false, 420, 310}}},
      {"a second finger shoots while it stays, at the first one's reticule",
       {{{down(1, 100, 100)}, true, false, 100, 100},
        {{down(2, 600, 400)}, true, true, 100, 100},
        {{moved(2, 620, 420)}, true, true, 100, 100},
        {{up(2, 620, 420)}, true, false, 100, 100},
        {{up(1, 100, 100)}, false, false, 100, 100}}},
      {"with the fire control held a finger aims without walking",
       {{{rightButton(true)}, false, true, 320, 240},
        {{down(1, 50, 60)}, false, true, 50, 60},
        {{moved(1, 70, 80)}, false, true, 70, 80},
        {{rightButton(false)}, false, false, 70, 80},
        {{up(1, 70, 80)}, false, false, 70, 80}}},
      {"the fire control and a shooting finger both let go before the shooting stops",
       {{{down(1, 10, 10)}, true, false, 10, 10},
        {{down(2, 600, 400), rightButton(true)}, true, true, 10, 10},
        {{up(2, 600, 400)}, true, true, 10, 10},
        {{rightButton(false)}, true, false, 10, 10}}},
      {"the leading finger lifted, the one still down shoots on and moves nothing",
       {{{down(1, 10, 10), down(2, 30, 30)}, true, true, 10, 10},
        {{up(1, 12, 12), moved(2, 200, 200)}, false, true, 12, 12},
        {{down(3, 300, 200)}, true, true, 300, 200}}},
  };
  for (const Case& c : cases) {
    TouchWorld world;
    world.engine.mousePosX = Engine::pointerX(320);
    world.engine.mousePosY = Engine::pointerY(240);
    int index = 0;
    for (const Step& step : c.steps) {
      world.send(step.events);
      const std::string what = std::string(c.what) + ", step " + std::to_string(index++);
      EXPECT_EQ(world.left(), step.left) << what;
      EXPECT_EQ(world.right(), step.right) << what;
      EXPECT_EQ(world.engine.mouseX(), Engine::pointerX(step.pointerX)) << what;
      EXPECT_EQ(world.engine.mouseY(), Engine::pointerY(step.pointerY)) << what;
    }
  }
}

// The fault this layer mends: a tap chose what was under the reticule. Within one poll
// the pointer is where the finger is when the press arrives, and a tap that begins
// and ends between two frames is still a press the game sees, released a frame later.
TEST(Touch, AQuickTapPressesWhereTheFingerIsAndReleasesAFrameLater) {
  TouchWorld world;
  world.send({down(1, 500, 120), up(1, 500, 120)});
  EXPECT_TRUE(world.engine.buttonPressed(button::kLeft));
  EXPECT_EQ(world.engine.mouseX(), Engine::pointerX(500));
  EXPECT_EQ(world.engine.mouseY(), Engine::pointerY(120));
  world.send({});
  EXPECT_FALSE(world.left());
  world.send({down(1, 20, 20)});
  EXPECT_TRUE(world.engine.buttonPressed(button::kLeft)) << "a second tap is a press again";
}

// Where the fault showed: a tap on "play game" chose whatever was under the reticule.
TEST(Touch, ATapOnTheMenuChoosesTheItemUnderTheFinger) {
  TouchWorld world;
  Menu menu;
  world.send({});
  EXPECT_TRUE(menu.update(1.0f / 32));
  world.send({down(1, 320, 360), up(1, 320, 360)});  // "play game", in window pixels
  EXPECT_FALSE(menu.update(1.0f / 32));
  EXPECT_EQ(g_nextScene, scene_code::kGame);
}

// Everything that is not a finger passes untouched: keys, the left button, motion.
TEST(Touch, OtherInputPassesThrough) {
  TouchWorld world;
  InputEvent keyDown;
  keyDown.type = InputEvent::kKeyDown;
  keyDown.key = key::kEscape;
  InputEvent motion;
  motion.type = InputEvent::kMouseMotion;
  motion.x = 200;
  motion.y = 100;
  InputEvent leftDown;
  leftDown.type = InputEvent::kButtonDown;
  leftDown.button = button::kLeft;
  world.send({keyDown, motion, leftDown});
  EXPECT_TRUE(world.engine.keyPressed(key::kEscape));
  EXPECT_TRUE(world.left());
  EXPECT_EQ(world.engine.mouseX(), Engine::pointerX(200));
}

}  // namespace
