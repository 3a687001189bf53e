#pragma once

#include "platform/core/Component.h"

namespace engine {

class ObjectPool;
class Template;

// The pool's mark on the root of every object it made: which pool and template it belongs to,
// and whether it is waiting in the pool. It has no hooks; it lives and dies with its object, so
// the pool needs no table of its objects that could go stale.
class PooledObject final : public Component {
 public:
  PooledObject(ObjectPool& pool, const Template& source) : pool_(&pool), source_(&source) {}

  const Template& Source() const { return *source_; }
  const ObjectPool& Pool() const { return *pool_; }
  // Despawned and not spawned again since.
  bool Idle() const { return idle_; }

 private:
  friend class ObjectPool;
  ObjectPool* pool_;
  const Template* source_;
  bool idle_ = false;
};

}  // namespace engine
