/*
 * Gives the component registry what it needs to read the economy from scene data: the names of the
 * upgrade paths, the price record they select, and the four components that use both. The last
 * four calls hand over to the components' own Register methods, which list their fields and
 * operations.
 */
#include "game/GameRegistration.h"
#include "game/economy/PachinkoUpgrade.h"
#include "game/economy/UpgradeButton.h"
#include "game/economy/UpgradeInfoText.h"
#include "game/economy/UpgradePunch.h"
#include "game/economy/UpgradeController.h"
#include "game/economy/UpgradePaths.h"
#include "platform/registry/ComponentRegistry.h"

using DefaultNamespace::UpgradePaths;

void RegisterEconomyComponents(engine::ComponentRegistry& registry) {
  registry.RegisterEnum<UpgradePaths>("UpgradePaths", {{DefaultNamespace::NameOf(UpgradePaths::Board), UpgradePaths::Board},
                                                       {DefaultNamespace::NameOf(UpgradePaths::Ball), UpgradePaths::Ball},
                                                       {DefaultNamespace::NameOf(UpgradePaths::Income), UpgradePaths::Income}});
  // The cost goes through a getter and a setter that drops its value, so loading a scene cannot
  // overwrite the price derived from the level.
  registry.RegisterPlain<PachinkoUpgrade>("PachinkoUpgrade")
      .Field("path", &PachinkoUpgrade::path)
      .Property("cost", &PachinkoUpgrade::authoredCost, &PachinkoUpgrade::ignoreAuthoredCost).Range(0, 1e15)
      .Field("startingValue", &PachinkoUpgrade::startingValue).Range(0.01, 1e15)
      .Field("multiplier", &PachinkoUpgrade::multiplier).Range(1, 1000);
  UpgradeController::Register(registry);
  UpgradeButton::Register(registry);
  UpgradePunch::Register(registry);
  UpgradeInfoText::Register(registry);
}
