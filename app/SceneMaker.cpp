#include "app/SceneMaker.h"

#include "app/Globals.h"
#include "scenes/HighScore.h"
#include "scenes/NameEntry.h"
#include "scenes/StandInScene.h"

Scene* makeScene(int code) {
  switch (code) {
    case scene_code::kHighScore:
      return new HighScore();
    case scene_code::kNameEntry:
      return new NameEntry();
    default:
      // The title menu and the game are still to come; the stand-in serves for both.
      return new StandInScene();
  }
}
