#pragma once

#include <cstdint>

class Human;

// Base of everything that lives in a scene's entity list. The scene owns every
// entity; nothing else destroys one.
class Entity {
 public:
  virtual ~Entity();
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;

  // Advances the entity by dt seconds; false tells the scene to destroy it.
  virtual bool update(float dt) = 0;
  virtual void draw() = 0;
  virtual void drawShadow() {}
  // The person this entity is, or null when it is not one; a person says which kind
  // it is (Human::kind).
  virtual const Human* person() const { return nullptr; }

  // Registers an owner's pointer variable that refers to this entity; the
  // destructor clears it, so the owner never holds a dangling pointer.
  template <class T>
  void setOwnerRef(T** slot) {
    ownerRef.slot = slot;
    ownerRef.clear = [](void* s) { *static_cast<T**>(s) = nullptr; };
  }

  // Unique for the life of the process: no two entities ever share one, even at
  // the same address. EntityRef relies on it.
  std::uint64_t serial() const { return serial_; }

  // Drawing order: smaller keys first. y grows upwards, so nearer (lower) figures
  // cover farther ones.
  float depthKey() const { return depthBias - y; }

  struct OwnerRef {
    void* slot = nullptr;
    void (*clear)(void*) = nullptr;
  };
  OwnerRef ownerRef;
  float depthBias = 0.0f;
  float x = 0.0f;
  float y = 0.0f;

 protected:
  Entity(int x, int y, float depthBias = 0.0f);

 private:
  std::uint64_t serial_;
};
