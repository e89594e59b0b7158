#pragma once

#include "engine/Globals.h"
#include "scenes/Scene.h"

// The playing scene: a 640 x 480 field with the marine, the civilians and the waves
// of agitators. While it is live, g_game points to it and the entities read its
// fields to score, to adapt to the level and to react to its state.
class Game : public Scene {
 public:
  Game();
  ~Game() override;

  // Pause, music, respawns, reinforcements, the people, the counts and the states
  // of levels and waves; false once the player has acknowledged "game over".
  bool update(float dt) override;
  // The camera after the marine, the floor, the people and the heads-up display.
  void draw() override;
  int code() const override { return scene_code::kGame; }

  // Adds one agitator at a random point on the edge of the field.
  void spawnEnemy();
  // Sprite id of the floor for the current level: grass, then sand from the first
  // "get ready" of the fourth level on.
  int groundTile() const;

  // States (`state`).
  static constexpr int kLevelIntro = 0;
  static constexpr int kGetReady = 1;
  static constexpr int kPlaying = 2;
  static constexpr int kWaveComplete = 3;
  static constexpr int kBonus = 4;
  static constexpr int kGameOver = 5;

  static constexpr int kFieldWidth = 640;  // units
  static constexpr int kFieldHeight = 480;
  static constexpr int kPlayerStartX = 320;
  static constexpr int kPlayerStartY = 240;
  static constexpr int kStartingCivvies = 12;
  static constexpr int kSandLevel = 3;                // 0-based level whose floor is sand
  static constexpr int kFirstLevelWithoutBanner = 5;  // 0-based: from here on a level starts at "get ready"
  static constexpr int kLastWave = 2;                 // 0-based: a level has at most three waves

  // After the Scene's cursor, ground and player:
  float cameraX = 160.0f;  // world position of the screen's lower-left corner
  float cameraY = 120.0f;
  float respawnTimer = 3.0f;        // s, runs while the player is dead and a life is left
  float stateTimeLeft = 3.5f;       // s left in the current timed state
  float stateTimer = 0.5f;          // s, restarted when a state begins; its message shows below 0
  int level = 0;                    // 0-based
  int wave = 0;                     // 0-based, within the level
  float reinforcementTimer = 0.0f;  // s until the next reinforcement (set before use)
  int reinforcementsLeft = 0;
  int enemyCount = 0;   // counted each update; converting civilians count as enemies
  int civvieCount = 0;  // counted each update
  int score = 0;        // may become negative
  int lives = 3;        // spare lives
  int state = kLevelIntro;
  int bonusCivvies = 0;  // civilians paid in the last bonus (set before use)
  bool paused = false;

 private:
  void updateMusic();
  void replaceMissingPlayer(float dt);
  void sendReinforcements(float dt);
  void countPeople();
  void advanceTimedStates();
  void startWave();
  bool acknowledgeGameOver();

  void followPlayer();
  void drawCounters() const;
  void drawStateMessage() const;
  void drawRadar() const;
};

// Set while an update has already sounded a spawn, so a whole wave blips once.
extern bool g_spawnSoundPlayed;

// The tips shown as each of the first five levels' waves begins, by 3 x level + wave.
constexpr int kBannerCount = 15;
extern const char* const g_banners[kBannerCount];
