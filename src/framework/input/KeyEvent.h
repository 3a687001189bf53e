#pragma once

#include <vector>

#include "platform/actions/ListenerList.h"
#include "platform/core/Component.h"
#include "platform/input/Key.h"

namespace engine {
class ComponentRegistry;
}

namespace Core::Input {

// Invokes `keyPress` when a key chord is let go: in the frame in which a key of `keys` is
// released while every other key of `keys` is still held (or released in the same frame). An
// empty chord never fires.
class KeyEvent : public engine::Component {
 public:
  engine::ListenerList<> keyPress;
  std::vector<engine::Key> keys;

  void OnFrame() override;

  // Whether the chord is let go this frame, on the engine's keyboard.
  static bool ChordReleased(const std::vector<engine::Key>& chord);
  // Registers the key names once, for every component that stores keys.
  static void RegisterKeys(engine::ComponentRegistry& registry);
  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace Core::Input
