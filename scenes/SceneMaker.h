#pragma once

class Scene;

// Builds the scene a scene code names (see scene_code in Globals.h).
Scene* makeScene(int code);
