/*
 * Shows one of three money figures; the kind decides both which notifications are followed and
 * what is written. At start the managers are looked up, then Listen adds the handlers, and from
 * there the notifications drive the text. The saved and the level money print the amount they are
 * handed, while the total is worked out anew from both managers. listening_ lets OnDestroy undo
 * the subscriptions through the same switch.
 */
#include "framework/ui/MoneyText.h"

#include "framework/managers/ActionManager.h"
#include "framework/managers/CoreManager.h"
#include "framework/managers/GameManager.h"
#include "framework/ui/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"

namespace Core::UI {

namespace {
constexpr float kWorldPointDepth = 20;
}  // namespace

void MoneyText::OnEnable() {
  engine::Ref<UIManager> ui = UIManager::Instance();
  if (!ui) {
    engine::Log::Warning("There is no UIManager in the scene: the money text " + gameObject().Name() +
                         " is not registered as the active one");
    return;
  }
  // There is one slot: the text enabled last replaces the one before it.
  ui->activeMoneyText = this;
}

void MoneyText::OnBeforeFirstFrame() {
  _coreManager = Managers::CoreManager::Request();
  _gameManager = Managers::GameManager::Request();
  _mainCamera = engine::Camera::Main();
  // Must follow the lookups: Listen reaches the level money through _gameManager and would skip
  // that subscription while the handle is empty.
  Listen(true);
  // Notifications come with changes only, so without this the text would keep its old content
  // until the next one.
  if (type == Types::GameMoney && _coreManager) MoneyIsChanged(_coreManager->Money());
  if (type == Types::LevelMoney && _gameManager) MoneyIsChanged(_gameManager->LevelMoney());
}

// The subscriptions of each kind; a manager that is missing gives no handler.
void MoneyText::Listen(bool add) {
  engine::Ref<Managers::ActionManager> actions = Managers::ActionManager::Instance();
  auto toggle = [add](auto& action, auto* self, auto handler) {
    if (add)
      action.Add(self, handler);
    else
      action.Remove(self, handler);
  };
  // Adding and removing walk the same cases, so the kind must not change in between, or the
  // removal would look for other handlers than those added.
  switch (type) {
    case Types::GameMoney:
      if (actions) toggle(actions->OnMoneyChanged, this, &MoneyText::MoneyIsChanged);
      break;
    case Types::TotalMoney:
      // Either part can change the sum, so both sources lead to the same handler.
      if (_gameManager) toggle(_gameManager->levelMoneyChanged, this, &MoneyText::TotalMoneyIsChanged);
      if (actions) toggle(actions->OnMoneyChanged, this, &MoneyText::TotalMoneyIsChanged);
      break;
    case Types::LevelMoney:
      if (_gameManager) toggle(_gameManager->levelMoneyChanged, this, &MoneyText::MoneyIsChanged);
      break;
  }
  listening_ = add;
}

void MoneyText::OnDestroy() {
  if (listening_) Listen(false);
}

void MoneyText::MoneyIsChanged(int amount) { UpdateText(amount); }

// The amount handed over is only one part of the sum, level or saved money depending on the
// sender, so both are read afresh.
void MoneyText::TotalMoneyIsChanged(int /*ignored*/) {
  if (!_gameManager || !_coreManager) {
    engine::Log::Warning("The total money text " + gameObject().Name() + " needs a GameManager and a CoreManager");
    return;
  }
  // Summed wide: two amounts near the int limits must not wrap into a wrong figure.
  const long long total = static_cast<long long>(_gameManager->LevelMoney()) + _coreManager->Money();
  UpdateText(std::to_string(total));
}

engine::Vector3 MoneyText::GetWorldPoint() const {
  const engine::Vector3 position = transform().Position();
  if (!_mainCamera) {
    engine::Log::Warning("There is no main camera: the money text " + gameObject().Name() + " has no world point");
    return position;
  }
  // The text's x and y are passed as screen coordinates, and the fixed depth replaces its own z.
  return _mainCamera->ScreenToWorldPoint({position.x, position.y, kWorldPointDepth});
}

// Scene files name the kind "moneyType": "type" is the key that names a component entry.
void MoneyText::Register(engine::ComponentRegistry& registry) {
  registry.RegisterEnum<Types>("MoneyText.Types", {{"GameMoney", Types::GameMoney},
                                                   {"TotalMoney", Types::TotalMoney},
                                                   {"LevelMoney", Types::LevelMoney}});
  registry.Register<MoneyText>("MoneyText").Inherits<TextController>().Field("moneyType", &MoneyText::type);
}

}  // namespace Core::UI
