#pragma once

#include <vector>

class Entity;
class Ground;
class Player;

// Base of the four screens. Owns an ordered list of entities and gives every scene
// the same frame: update every entity and drop the dead, then draw back to front
// with all shadows first.
class Scene {
 public:
  Scene();
  virtual ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Updates every entity in list order, entities added meanwhile included, and
  // destroys those whose update says they are done. Always true in the base.
  virtual bool update(float dt);
  // Sorts by depth, then draws all shadows, then all entities.
  virtual void draw();
  // Which of the four screens this is (a scene code); kNone for any other scene.
  virtual int code() const;

  // Appends an entity; the scene owns it from now on.
  void add(Entity* entity);
  // Destroys the entity at once; during an update pass its slot stays null until
  // the pass ends.
  void remove(Entity* entity);
  // Whether the pointer is in the list (identity only; see EntityRef for a check
  // that a recycled address cannot fool).
  bool contains(const Entity* entity) const;

  std::vector<Entity*> entities;

  // Provided by the scenes that have them; entities read them through g_scene.
  Entity* cursor = nullptr;
  Ground* ground = nullptr;
  Player* player = nullptr;
};
