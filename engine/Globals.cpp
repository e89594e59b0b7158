/*
 * Defines the shared globals, so a run begins at the menu with nothing live.
 */
#include "engine/Globals.h"

Engine* g_engine = nullptr;
Scene* g_scene = nullptr;
Game* g_game = nullptr;
bool g_running = true;
int g_nextScene = scene_code::kMenu;
bool g_sovietCampaign = false;
