#include "scenes/Scene.h"

#include <algorithm>

#include "engine/Globals.h"
#include "scenes/Entity.h"

// Set before any derived constructor runs, so entities built there see their scene.
Scene::Scene() { g_scene = this; }

Scene::~Scene() {
  // Front to back, one at a time, the rest of the list intact while each goes.
  while (!entities.empty()) {
    delete entities.front();
    entities.erase(entities.begin());
  }
  g_scene = nullptr;
}

int Scene::code() const { return scene_code::kNone; }

bool Scene::update(float dt) {
  // The bound is re-read each step: entities added during the pass are updated in it.
  for (std::size_t i = 0; i < entities.size(); ++i) {
    Entity* entity = entities[i];
    if (entity == nullptr) continue;
    if (!entity->update(dt)) remove(entity);
  }
  entities.erase(std::remove(entities.begin(), entities.end(), nullptr), entities.end());
  return true;
}

void Scene::draw() {
  // Stable: entities at the same depth keep their list order, which is also the
  // next update's order; an unstable sort's ties differ between C++ libraries.
  std::stable_sort(entities.begin(), entities.end(),
            [](const Entity* a, const Entity* b) { return a->depthKey() < b->depthKey(); });
  for (Entity* entity : entities) entity->drawShadow();
  for (Entity* entity : entities) entity->draw();
}

void Scene::add(Entity* entity) { entities.push_back(entity); }

void Scene::remove(Entity* entity) {
  if (entity == nullptr) return;
  auto slot = std::find(entities.begin(), entities.end(), entity);
  const std::size_t index = static_cast<std::size_t>(slot - entities.begin());
  delete entity;
  if (index < entities.size()) entities[index] = nullptr;
}

bool Scene::contains(const Entity* entity) const {
  return entity != nullptr && std::find(entities.begin(), entities.end(), entity) != entities.end();
}
