#pragma once

#include "platform/assets/SettingsRef.h"
#include "platform/assets/TemplateRef.h"

namespace engine {
class ComponentRegistry;
}

namespace Settings {

// One level, as a settings asset (assets/settings/<name>.json): the template of its content
// (may be empty: then nothing is instantiated) and whether the tutorial overlay shows on it.
// The level's name, its key in the level funnel, is the asset's own name: LevelDataRef::Name().
struct LevelData {
  engine::TemplateRef levelTemplate;
  bool hasTutorial = false;

  static void Register(engine::ComponentRegistry& registry);
};

// How scenes refer to a level: the asset and its name.
using LevelDataRef = engine::SettingsRef<LevelData>;

}  // namespace Settings
