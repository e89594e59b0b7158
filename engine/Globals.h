#pragma once

class Engine;
class Scene;
class Game;

// The program's globals: the only channel between scenes.
extern Engine* g_engine;
extern Scene* g_scene;    // the live scene; set by its constructor, cleared by its destructor
extern Game* g_game;      // the live Game, or null outside one
extern bool g_running;    // the frame loop runs while true
extern int g_nextScene;   // the scene to construct when the live one ends
extern bool g_sovietCampaign;

// Scene codes held by g_nextScene, and each scene's own (Scene::code).
namespace scene_code {
constexpr int kNone = -1;  // no live scene, or a scene that is none of the four screens
constexpr int kMenu = 0;
constexpr int kGame = 1;
constexpr int kHighScore = 2;
constexpr int kNameEntry = 3;
}  // namespace scene_code
