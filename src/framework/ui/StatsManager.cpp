/*
 * Joins the statistics texts of a scene's components and writes them to one text mesh every frame.
 * The sources are collected once at start, in the scene's component order, so a component that is
 * inactive then or added later is left out. Until that collection is stored, OnFrame does nothing.
 */
#include "framework/ui/StatsManager.h"

#include "framework/managers/RemoteConfig.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/ui/UITextMesh.h"

namespace Core::UI {

namespace {
constexpr const char* kEnabledKey = "isStatsEnabled";
}  // namespace

void StatsManager::OnBeforeFirstFrame() {
  _text = gameObject().GetComponent<engine::UITextMesh>();
  if (!_text) engine::Log::Warning("StatsManager on " + gameObject().Name() + " needs a UITextMesh to write to");
  engine::Ref<Managers::RemoteConfig> remote = Managers::RemoteConfig::Instance();
  // A scene opened without the boot has no remote settings: the panel keeps its default, on.
  if (!remote) engine::Log::Info("There is no RemoteConfig in the scene; the statistics panel stays on");
  // A false setting removes the whole object, not just this component; true is passed as the
  // default for the key.
  if (remote && !remote->GetBool(kEnabledKey, true)) {
    engine::Destroy(&gameObject());
    return;
  }
  std::vector<Source> sources;
  for (engine::Component* component : engine::Engine::Current()->scene().ComponentsInOrder()) {
    if (!component || !component->gameObject().ActiveInHierarchy()) continue;
    // A cross-cast finds the interface on any component type. Both pointers are kept because the
    // component handle is what later shows whether the source still lives.
    if (auto* stats = dynamic_cast<Core::Interfaces::IStats*>(component)) sources.push_back({component, stats});
  }
  _allStats = std::move(sources);
}

std::string StatsManager::Compose(const std::vector<Core::Interfaces::IStats*>& sources) {
  std::string text;
  for (Core::Interfaces::IStats* source : sources) {
    text += source->GetStats();
    // Follows the last source too: A and B give A, separator, B, separator.
    text += kSeparator;
  }
  return text;
}

void StatsManager::OnFrame() {
  // Differs from an empty collection, which still writes an empty text.
  if (!_allStats) return;
  // A source destroyed since it was collected is skipped: nothing calls into a dead object.
  std::vector<Core::Interfaces::IStats*> live;
  live.reserve(_allStats->size());
  for (const Source& source : *_allStats)
    if (source.component) live.push_back(source.stats);
  if (engine::UITextMesh* text = _text.Get()) text->SetText(Compose(live));
}

void StatsManager::Register(engine::ComponentRegistry& registry) { registry.Register<StatsManager>("StatsManager"); }

}  // namespace Core::UI
