#include "app/SceneMaker.h"

#include "scenes/StandInScene.h"

Scene* makeScene(int /*code*/) {
  // Every code leads to the stand-in until the real screens exist.
  return new StandInScene();
}
