#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/input/Finger.h"

namespace engine {
class ComponentRegistry;
}

namespace Core::Input {

// Base of the designer touch tools: hands every finger that goes down to the subclass. The
// remote setting "touchToolsEnabled" (default true) switches all of them off: a tool that
// reads it false removes itself before it ever listens.
class Touch : public engine::Component {
 public:
  enum class ScreenAreas : std::uint8_t { All = 0, Right = 1, Left = 2 };

  void OnBeforeFirstFrame() override;
  void OnDestroy() override;

  // Whether every finger on the screen lies in `area`; the middle line counts for both halves,
  // and no fingers at all satisfy every area.
  static bool IsFingersInArea(ScreenAreas area);
  // The number of fingers on the screen now (0 without a running engine).
  static int FingerCount();

  static void Register(engine::ComponentRegistry& registry);

 protected:
  virtual void OnFingerDown(const engine::Finger& finger) = 0;

 private:
  void HandleFingerDown(const engine::Finger& finger) { OnFingerDown(finger); }

  bool _inputListenerAssigned = false;
};

}  // namespace Core::Input
