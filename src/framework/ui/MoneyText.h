#pragma once

#include <cstdint>

#include "framework/ui/TextController.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"

namespace Managers {
class ActionManager;
class CoreManager;
class GameManager;
}  // namespace Managers

namespace Core::UI {

// Shows one of the money amounts and keeps it up to date. Each time it is enabled it becomes
// the UIManager's active money text. Its handlers belong to it: once it is destroyed they are
// never called, and they are taken away from managers that are still there.
class MoneyText : public TextController {
 public:
  enum class Types : std::int32_t {
    GameMoney = 0,   // the saved money
    TotalMoney = 1,  // the saved money plus the current level's money
    LevelMoney = 2,  // the current level's money
  };

  Types type = Types::GameMoney;

  void OnEnable() override;
  void OnBeforeFirstFrame() override;
  void OnDestroy() override;

  void MoneyIsChanged(int amount);
  void TotalMoneyIsChanged(int ignored);
  // The world point the main camera sees at the text's screen position, 20 units deep.
  engine::Vector3 GetWorldPoint() const;

  static void Register(engine::ComponentRegistry& registry);

 private:
  void Listen(bool add);

  engine::Ref<Managers::CoreManager> _coreManager;
  engine::Ref<Managers::GameManager> _gameManager;
  engine::Ref<engine::Camera> _mainCamera;
  bool listening_ = false;
};

}  // namespace Core::UI
