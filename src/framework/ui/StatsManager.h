#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/core/IStats.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class ComponentRegistry;
class UITextMesh;
}  // namespace engine

namespace Core::UI {

// The on-screen statistics panel: every frame it writes the blocks of all statistics sources
// found once before its first frame, each followed by kSeparator. The remote setting
// "isStatsEnabled" (default true) switches it off: it then destroys its own object.
class StatsManager : public engine::Component {
 public:
  static constexpr const char* kSeparator = "\n---------------------------------\n";

  void OnBeforeFirstFrame() override;
  void OnFrame() override;

  // The panel text for `sources`, in order.
  static std::string Compose(const std::vector<Core::Interfaces::IStats*>& sources);

  static void Register(engine::ComponentRegistry& registry);

 private:
  struct Source {
    engine::Ref<engine::Component> component;  // tells whether the source still lives
    Core::Interfaces::IStats* stats = nullptr;
  };

  engine::Ref<engine::UITextMesh> _text;
  std::optional<std::vector<Source>> _allStats;  // empty until collected
};

}  // namespace Core::UI
