#include "framework/input/Touch.h"

#include "framework/managers/RemoteConfig.h"
#include "platform/core/Engine.h"
#include "platform/input/TouchInput.h"
#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/render/Screen.h"

namespace Core::Input {

namespace {
constexpr const char* kEnabledKey = "touchToolsEnabled";

bool TouchToolsEnabled() {
  engine::Ref<Managers::RemoteConfig> remote = Managers::RemoteConfig::Instance();
  if (!remote) {
    // Without remote settings (a scene opened without the boot) the tools keep their default,
    // on; that is a supported way to run a scene, so it is noted, not warned about.
    engine::Log::Info("There is no RemoteConfig in the scene; touch tools stay enabled");
    return true;
  }
  return remote->GetBool(kEnabledKey, true);
}
}  // namespace

void Touch::OnBeforeFirstFrame() {
  if (!TouchToolsEnabled()) {
    engine::Destroy(this);
    return;
  }
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) return;
  // Bound to this component: the action drops the handler if the component dies first.
  engine->touch().FingerDown.Add(this, &Touch::HandleFingerDown);
  _inputListenerAssigned = true;
}

void Touch::OnDestroy() {
  if (!_inputListenerAssigned) return;
  if (engine::Engine* engine = engine::Engine::Current())
    engine->touch().FingerDown.Remove(this, &Touch::HandleFingerDown);
  _inputListenerAssigned = false;
}

int Touch::FingerCount() {
  engine::Engine* engine = engine::Engine::Current();
  return engine ? static_cast<int>(engine->touch().Fingers().size()) : 0;
}

bool Touch::IsFingersInArea(ScreenAreas area) {
  if (area == ScreenAreas::All) return true;
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) return true;
  const float half = static_cast<float>(engine::Screen::Width()) * 0.5f;
  for (const engine::Finger& finger : engine->touch().Fingers()) {
    if (area == ScreenAreas::Right && finger.screenPosition.x < half) return false;
    if (area == ScreenAreas::Left && finger.screenPosition.x > half) return false;
  }
  return true;
}

void Touch::Register(engine::ComponentRegistry& registry) {
  registry.RegisterEnum<ScreenAreas>("ScreenAreas", {{"All", ScreenAreas::All},
                                                     {"Right", ScreenAreas::Right},
                                                     {"Left", ScreenAreas::Left}});
  registry.Register<Touch>("Touch").Field("_inputListenerAssigned", &Touch::_inputListenerAssigned);
}

}  // namespace Core::Input
