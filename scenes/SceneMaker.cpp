/*
 * Returns a new scene that the caller owns; any code not listed here, the menu's included, builds
 * the menu.
 */
#include "scenes/SceneMaker.h"

#include "engine/Globals.h"
#include "scenes/Game.h"
#include "scenes/HighScore.h"
#include "scenes/Menu.h"
#include "scenes/NameEntry.h"

Scene* makeScene(int code) {
  switch (code) {
    case scene_code::kGame:
      return new Game();
    case scene_code::kHighScore:
      return new HighScore();
    case scene_code::kNameEntry:
      return new NameEntry();
    default:
      return new Menu();
  }
}
