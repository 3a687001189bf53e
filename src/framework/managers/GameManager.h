#pragma once

#include "framework/managers/Singleton.h"
#include "platform/actions/Action.h"
#include "platform/haptics/HapticPreset.h"

namespace engine {
class ComponentRegistry;
}

namespace Managers {

// The core game state's small companion: a per-level money counter (not stored) announced at
// every write, the win and loss listeners, and whole steps of the game clock's speed for
// controls bound in the scene.
class GameManager : public Singleton<GameManager> {
 public:
  // The fixed physics step at a time scale of 1.
  static constexpr float kBaseFixedStep = 0.02f;

  engine::Action<int> levelMoneyChanged;

  int LevelMoney() const { return _levelMoney; }
  // Stores the value, then raises levelMoneyChanged with it (also when it did not change).
  void SetLevelMoney(int value);

  // Play the success (win) or failure (loss) haptic pattern.
  void GameIsWin();
  void GameIsLost();

  // Time scale + 1, fixed step = time scale x 0.02 s.
  void IncreaseTimeScale();
  // Time scale - 1, never below 0; the fixed step follows while the scale is above 0 (a step of
  // 0 would stall physics; at scale 0 no fixed step runs anyway).
  void DecreaseTimeScale();

  void OnBeforeFirstFrame() override;
  void OnDestroy() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  static void PlayHaptic(engine::HapticPreset preset);
  void ApplyTimeScale(float scale, const char* message);

  int _levelMoney = 0;
};

}  // namespace Managers
