#pragma once

#include "engine/Globals.h"
#include "scenes/Scene.h"

// The title screen: the marine and a few civilians walk on a strip of the picture
// (the marine obeys the mouse and shoots as in a game), and clicks on the texts
// choose the campaign, start a game, show the high scores or quit.
class Menu : public Scene {
 public:
  Menu();
  ~Menu() override;
  bool update(float dt) override;
  void draw() override;
  int code() const override { return scene_code::kMenu; }

  int civvieCount = 0;     // unconverted civilians, counted every update
  float spawnTimer = 3.0f;  // s until the next civilian, while fewer than two are about

  static constexpr float kSpawnInterval = 3.0f;  // s
  static constexpr int kFewestCivvies = 2;

  // A rectangle of screen units whose bounds are all exclusive.
  struct Area {
    int left, right, bottom, top;
    bool contains(float x, float y) const { return left < x && x < right && bottom < y && y < top; }
  };
  static constexpr Area kUsCampaign{20, 140, 85, 105};
  static constexpr Area kSovietCampaign{180, 300, 85, 105};
  static constexpr Area kPlayGame{120, 200, 55, 65};
  static constexpr Area kHighScores{120, 200, 45, 55};
  static constexpr Area kQuit{120, 200, 35, 45};

 private:
  void countCivvies();
  void keepCivviesAbout(float dt);
  bool handleClick();
  void drawItem(const char* text, int y, const Area& area) const;
};
