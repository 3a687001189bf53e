#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class TweenRunner;

// Base of everything a handle (Ref<T>) can point at: scene objects and components.
//
// Each live object owns one slot of a process-wide table. A slot holds the object's address and
// a generation number; a Ref copies both. When the object dies the slot's generation moves on,
// so every Ref taken before reads as absent at once, even while the object's memory is still
// held for the frame's flush point. The table lives on the main thread only, like everything
// else in the scene graph.
class EngineObject {
 public:
  EngineObject(const EngineObject&) = delete;
  EngineObject& operator=(const EngineObject&) = delete;

  bool IsAlive() const { return alive_; }

 protected:
  EngineObject();
  virtual ~EngineObject();

  // Ends the object's life for every handle; the memory is released later by its owner.
  void MarkDead();

 private:
  template <class T>
  friend class Ref;
  friend class TweenRunner;

  struct Slot {
    EngineObject* object = nullptr;
    std::uint32_t generation = 1;
  };
  // Inline: every handle look-up reads the table. Constant-initialized, so it exists before
  // any object and outlives every static one.
  static std::vector<Slot>& Slots() { return slots_; }
  static std::vector<std::uint32_t>& FreeSlots() { return freeSlots_; }
  static inline std::vector<Slot> slots_;
  static inline std::vector<std::uint32_t> freeSlots_;

  std::uint32_t slot_;
  // Tweens started on this object and not yet released, kept by the tween runner: returning an
  // object to its pool asks whether any tween runs on its tree without searching every tween.
  std::uint32_t tweensRunning_ = 0;
  bool alive_ = true;
};

}  // namespace engine
