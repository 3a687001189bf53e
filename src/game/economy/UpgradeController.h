#pragma once

#include <string>
#include <vector>

#include "framework/managers/Singleton.h"
#include "game/economy/PachinkoUpgrade.h"
#include "game/economy/UpgradePaths.h"
#include "platform/core/Ref.h"

namespace engine {
class ComponentRegistry;
}
class BoardBallController;
class BoardLevelController;
class NoTemplateActionManager;

// The economy core: one price record per upgrade path, the stored levels, the prices, and the
// purchase itself. Sits on the board controller beside the ball supply and the board switcher.
class UpgradeController : public Singleton<UpgradeController> {
 public:
  // Recomputes every record's cost from its stored level.
  void UpdateAllCostsOnStart();
  // The cost / level of the first record of the path; 0 when there is none.
  float ReturnCost(DefaultNamespace::UpgradePaths path) const;
  int ReturnUpgradeLevel(DefaultNamespace::UpgradePaths path) const;
  // Carries out one purchase: spend, raise and save the level, apply the effect, reprice.
  // The caller checks the balance; a Board purchase past the last board is refused.
  void UpgradeGivenValue(DefaultNamespace::UpgradePaths path);
  // False when UpgradeGivenValue would refuse the path for a reason of this game's own (no
  // collaborator to carry it out, a level or supply at its largest); true otherwise.
  bool CanCarryOut(DefaultNamespace::UpgradePaths path);

  void OnBeforeFirstFrame() override;

  std::vector<PachinkoUpgrade> pachinkoUpgrades;

  static void Register(engine::ComponentRegistry& registry);

 private:
  void FindCollaborators();
  // A call before the first frame makes start-up's look-ups and prices first.
  void EnsureStarted();
  // The record's stored level, checked (Board: within 1..the number of boards).
  int LevelOf(const PachinkoUpgrade& record) const;
  std::string Unavailable(DefaultNamespace::UpgradePaths path, const PachinkoUpgrade& record) const;
  PachinkoUpgrade* Find(DefaultNamespace::UpgradePaths path);
  const PachinkoUpgrade* Find(DefaultNamespace::UpgradePaths path) const;

  engine::Ref<BoardBallController> _boardBallController;
  engine::Ref<NoTemplateActionManager> _noTemplateActionManager;
  engine::Ref<BoardLevelController> _boardLevelController;
  bool started_ = false;  // the collaborators have been looked for and the prices made
};
