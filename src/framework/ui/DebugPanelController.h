#pragma once

#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class ComponentRegistry;
class Text;
}  // namespace engine

namespace Managers {
class CoreManager;
class LevelManager;
}  // namespace Managers

namespace Core::UI {

// The debug panel's buttons: reset the saved game, and step and jump to the level number held
// in `debugLevelLabel` (the stored level, counted from 0). A label that does not hold an
// integer makes the level buttons do nothing.
class DebugPanelController : public engine::Component {
 public:
  engine::Ref<engine::Text> debugLevelLabel;

  void OnBeforeFirstFrame() override;

  void ResetGameData();
  void IncreaseDebugLevelField();
  void DecreaseDebugLevelField();
  void GoDebugLevelField();

  // A 32-bit decimal integer with an optional sign, blanks around it allowed; nothing else.
  static std::optional<int> ParseLevel(const std::string& text);

  static void Register(engine::ComponentRegistry& registry);

 private:
  std::optional<int> LabelValue() const;
  void WriteLabel(long long value);
  void WinIfStarted();

  engine::Ref<Managers::CoreManager> _coreManager;
  engine::Ref<Managers::LevelManager> _levelManager;
};

}  // namespace Core::UI
