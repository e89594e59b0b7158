#include "scenes/HighScore.h"

#include <cmath>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/Random.h"
#include "entities/Cursor.h"

namespace {
// The highlighted row swings between 0.7 and 1.0 opacity once every 1062 ms.
constexpr float kPulseMiddle = 0.85f;
constexpr float kPulseDepth = 0.15f;
constexpr double kPulsePerMillisecond = 0.005916370345743489;

// A cheering figure switches pose, and a turning one hops, every 0.15 s of phase.
// The beats are tested in double, as the constants are written: in float a figure
// exactly on a whole beat (phase 3.0, 1.5) would show the pose before it.
constexpr double kPoseHalfPeriod = 0.15;  // s
constexpr double kPosePeriod = 0.3;       // s
constexpr double kTurnPeriod = 0.6;       // s

constexpr int kNameX = 50;
constexpr int kLevelWaveX = 230;
constexpr int kScoreX = 270;
constexpr int kEvenFigureX = 35;
constexpr int kOddFigureX = 20;
}  // namespace

HighScore::HighScore() {
  auto* reticule = new Cursor();
  add(reticule);
  cursor = reticule;
  reticule->setOwnerRef(&cursor);
  for (int i = 0; i < kScoreRows; ++i) {
    figurePhase[i] = static_cast<float>(Random::draw() % 1024) * 0.0048828125f;
    figureSpeed[i] = static_cast<float>(Random::draw() % 1024) * 0.0001953125f + 0.9f;
    figureTurns[i] = Random::draw() & 1;
  }
  g_engine->playMusic(kMenuMusic);
}

bool HighScore::update(float dt) {
  Scene::update(dt);
  if (g_engine->keyPressed(key::kEscape) || g_engine->keyPressed(key::kSpace) ||
      g_engine->buttonPressed(button::kLeft)) {
    g_nextScene = scene_code::kMenu;
    return false;
  }
  for (int i = 0; i < kScoreRows; ++i) figurePhase[i] += dt * figureSpeed[i];
  return true;
}

void HighScore::draw() {
  g_engine->drawSprite(sprite::kScoresBackground, 256, 128, 1.0f);
  Scene::draw();
  g_engine->drawText("High Scores", 160, 180, TextAlign::Centre, 1.0f);
  for (int row = 0; row < kScoreRows; ++row) drawRow(row);
  g_engine->drawText("- click to continue -", 160, 8, TextAlign::Centre, 1.0f);
  // Once more, over the texts.
  if (cursor != nullptr) cursor->draw();
}

void HighScore::drawRow(int row) const {
  const ScoreEntry& entry = g_scores[row];
  const int y = kFirstRowY - kRowStep * row;
  float alpha = kRowOpacity;
  if (row == g_lastRank) {
    const std::uint32_t t = g_engine->ticks();
    alpha = kPulseMiddle + kPulseDepth * static_cast<float>(std::sin(t * kPulsePerMillisecond));
  }
  char text[32];
  g_engine->drawText(entry.name, kNameX, y, TextAlign::Left, alpha);
  std::snprintf(text, sizeof text, "%d - %d", entry.level, entry.wave);
  g_engine->drawText(text, kLevelWaveX, y, TextAlign::Right, alpha);
  std::snprintf(text, sizeof text, "%d", entry.score);
  g_engine->drawText(text, kScoreX, y, TextAlign::Right, alpha);
  drawFigure(row, y);
}

void HighScore::drawFigure(int row, int rowY) const {
  const int side = g_scores[row].side;
  if (side == side_code::kEmptyRow) return;
  const int x = row % 2 == 0 ? kEvenFigureX : kOddFigureX;
  g_engine->drawSprite(sprite::kShadow, x, rowY + 1, 1.0f);

  const int family = side == side_code::kUs ? sprite::kPlayerFamily : sprite::kKrasnykFamily;
  const double phase = figurePhase[row];
  const bool upBeat = std::fmod(phase, kPosePeriod) < kPoseHalfPeriod;
  int figure;
  float height;
  if (figureTurns[row] == 0) {
    figure = upBeat ? family + 6 : family + 2;  // victory pose, or facing down
    height = upBeat ? rowY + 11.0f : rowY + 8.0f;
  } else {
    height = rowY + 8.0f + (upBeat ? 3.0f : 0.0f);                                   // a hop
    figure = std::fmod(phase, kTurnPeriod) < kPosePeriod ? family + 1 : family + 3;  // right, left
  }
  g_engine->drawSprite(figure, x, static_cast<int>(height), 1.0f);
}
