#pragma once

#include <cstdint>

#include "engine/Globals.h"
#include "scenes/Scene.h"

// A remembered entity (a partner, a shooter, a target) that may have left the
// scene since. A bare pointer cannot tell: a new entity may be built at the
// address of a destroyed one. The reference keeps the entity's serial as well and
// answers only while the live scene still holds that very entity.
template <class T>
class EntityRef {
 public:
  EntityRef() = default;
  EntityRef(T* entity) : entity_(entity), serial_(entity != nullptr ? entity->serial() : 0) {}  // NOLINT

  // The entity, or null once it has left the live scene.
  T* get() const {
    if (entity_ == nullptr || g_scene == nullptr || !g_scene->contains(entity_)) return nullptr;
    // Only now is the pointer known to be live and safe to read.
    return entity_->serial() == serial_ ? entity_ : nullptr;
  }
  explicit operator bool() const { return get() != nullptr; }
  // Whether anybody was remembered at all, gone since or not: a figure whose partner
  // was just shot is still taken until it lets go of it.
  bool isSet() const { return entity_ != nullptr; }
  // Whether this names `entity` (a live one): identity by pointer and serial.
  bool refersTo(const T* entity) const {
    return entity != nullptr && entity == entity_ && entity->serial() == serial_;
  }
  void reset() { *this = EntityRef(); }

 private:
  T* entity_ = nullptr;
  std::uint64_t serial_ = 0;
};
