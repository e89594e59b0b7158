/*
 * Tests the title menu scene in the headless world: the strip it builds, where a click lands and
 * which globals it sets, how civilians come back on a timer, and what is drawn for the chosen
 * campaign and the hovered item. A click goes through the platform and a poll before Menu::update
 * runs. The button is then released and polled again, so the next click is a fresh press.
 */
#include <string>
#include <vector>

#include "FieldWorld.h"
#include "behaviour/Civvie.h"
#include "entities/Player.h"
#include "scenes/Ground.h"
#include "scenes/Menu.h"

namespace {

class MenuTest : public Headless {
 protected:
  // Moves the pointer to a logical point and clicks there in one frame.
  bool clickAt(Menu& menu, int x, int y) {
    frames.pointAt(x, y);
    world.platform.buttonDown(button::kLeft);
    world.poll();
    // update returns false once the menu has finished, as when a scene is chosen.
    const bool goesOn = menu.update(kStep);
    world.platform.buttonUp(button::kLeft);
    world.poll();
    return goesOn;
  }
  // Returns -1 when the text was not drawn, which lets tests assert its absence.
  float alphaOf(const std::string& text) const {
    for (const auto& t : world.graphics.texts)
      if (t.text == text) return t.alpha;
    return -1.0f;
  }

  // At 1/32 s a step, 96 steps make exactly 3 s.
  static constexpr float kStep = 1.0f / 32;
  Frames frames{world};
};

TEST_F(MenuTest, BuildsItsStripWithTheMarineAndTwoCivilians) {
  Menu menu;
  EXPECT_EQ(g_game, nullptr);
  EXPECT_EQ(menu.ground->bottom(), 114);
  EXPECT_EQ(menu.ground->top(), 180);
  EXPECT_EQ(menu.entities[0], menu.cursor);
  EXPECT_EQ(menu.entities[1], menu.player);
  EXPECT_EQ(menu.player->x, 160.0f);
  EXPECT_EQ(menu.player->y, 150.0f);
  const std::vector<Civvie*> civvies = all<Civvie>(menu);
  ASSERT_EQ(civvies.size(), 2u);
  EXPECT_EQ(civvies[0]->x, 60.0f);
  EXPECT_EQ(civvies[1]->y, 130.0f);
  EXPECT_EQ(world.audio.playingStream, "sounds/slick.mp3");
}

// Bounds are exclusive: x = 180 falls outside the Soviet item, x = 120 falls outside quit, and y =
// 55 lies between play game and high scores. Choosing a scene ends the menu; quit keeps it going
// but clears g_running.
TEST_F(MenuTest, ClickAreasHaveExclusiveBounds) {
  struct Case {
    const char* name;
    int x, y;
    bool goesOn;
    int nextScene;  // -1: none chosen
    bool soviet;
    bool running;
  };
  const std::vector<Case> cases = {
      {"Soviet campaign", 240, 95, true, -1, true, true},
      {"US campaign", 80, 95, true, -1, false, true},
      {"Soviet campaign's edge", 180, 95, true, -1, false, true},
      {"play game", 160, 60, false, scene_code::kGame, false, true},
      {"between play game and high scores", 160, 55, true, -1, false, true},
      {"high scores", 121, 54, false, scene_code::kHighScore, false, true},
      {"quit's left edge", 120, 40, true, -1, false, true},
      {"quit", 199, 44, true, -1, false, false},
  };
  for (const Case& c : cases) {
    // Clicks set these globals, so each case resets them first.
    g_running = true;
    g_nextScene = -1;
    Menu menu;
    EXPECT_EQ(clickAt(menu, c.x, c.y), c.goesOn) << c.name;
    EXPECT_EQ(g_nextScene, c.nextScene) << c.name;
    EXPECT_EQ(g_sovietCampaign, c.soviet) << c.name;
    EXPECT_EQ(g_running, c.running) << c.name;
    // A click on an item never sends the marine walking: the items lie below the strip.
    EXPECT_EQ(menu.player->x, 160.0f) << c.name;
  }
}

TEST_F(MenuTest, ANewProtectedCivilianEveryThreeSecondsWhileFewerThanTwo) {
  Menu menu;
  // Nobody else about who would draw numbers of their own.
  for (Civvie* civvie : all<Civvie>(menu)) menu.remove(civvie);
  menu.remove(menu.player);
  // A zero step of the base Scene update, skipping the menu's own logic.
  menu.Scene::update(0.0f);
  Random::script({30, 100, 0});  // y, then x, then the newcomer's own
  frames.run(menu, kStep, 96);   // 3 s: the timer is at 0, not below
  EXPECT_TRUE(all<Civvie>(menu).empty());
  EXPECT_EQ(Random::scriptedLeft(), 3u);
  // One more step takes the timer below zero, and the spawn uses all three draws.
  frames.run(menu, kStep);
  EXPECT_EQ(Random::scriptedLeft(), 0u);
  std::vector<Civvie*> civvies = all<Civvie>(menu);
  ASSERT_EQ(civvies.size(), 1u);
  EXPECT_EQ(civvies[0]->y, 150.0f);
  EXPECT_EQ(civvies[0]->x, 110.0f);
  EXPECT_GT(civvies[0]->invulnerableTime, 0.9f);
  // 97 more steps pass the next 3 s period and bring a second civilian.
  frames.run(menu, kStep, 97);
  civvies = all<Civvie>(menu);
  ASSERT_EQ(civvies.size(), 2u);
  // With two about the timer rests.
  const float resting = menu.spawnTimer;
  frames.run(menu, kStep, 200);
  EXPECT_EQ(menu.spawnTimer, resting);
}

TEST_F(MenuTest, DrawsTheChosenCampaignAndLightsTheItemUnderTheMouse) {
  Menu menu;
  for (bool soviet : {false, true}) {
    g_sovietCampaign = soviet;
    frames.pointAt(150, 50);  // over "high scores"
    frames.run(menu, kStep);
    // Clearing first leaves only this draw in the record.
    world.graphics.clearDrawn();
    menu.draw();
    EXPECT_FLOAT_EQ(alphaOf("US campaign"), soviet ? 0.7f : 1.0f);
    EXPECT_FLOAT_EQ(alphaOf("Soviet campaign"), soviet ? 1.0f : 0.7f);
    // The starred bracket drawn matches the width of the chosen campaign's item; the other bracket
    // is not drawn at all.
    EXPECT_FLOAT_EQ(alphaOf(soviet ? "*                    *" : "*                *"), 1.0f);
    EXPECT_FLOAT_EQ(alphaOf(soviet ? "*                *" : "*                    *"), -1.0f);
    EXPECT_FLOAT_EQ(alphaOf("high scores"), 1.0f);
    EXPECT_FLOAT_EQ(alphaOf("play game"), 0.7f);
    EXPECT_FLOAT_EQ(alphaOf("quit"), 0.7f);
    EXPECT_GT(alphaOf(soviet ? "- by comrades, for comrades -" : "- by volunteers, for the free world -"), 0.0f);
    ASSERT_FALSE(world.graphics.sprites.empty());
    EXPECT_EQ(world.graphics.sprites.front().id, sprite::kMenuBackground);
    EXPECT_EQ(world.graphics.sprites.back().id, sprite::kReticule) << "the reticule lies over the texts";
  }
}

}  // namespace
