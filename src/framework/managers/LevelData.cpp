/*
 * Ties the entry names of a level's settings asset to the members that receive their values.
 */
#include "framework/managers/LevelData.h"

#include "platform/registry/ComponentRegistry.h"

namespace Settings {

void LevelData::Register(engine::ComponentRegistry& registry) {
  registry.RegisterPlain<LevelData>("LevelData")
      .Field("levelTemplate", &LevelData::levelTemplate)
      .Field("hasTutorial", &LevelData::hasTutorial);
}

}  // namespace Settings
