#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/TextMesh.h"

namespace engine {
class ComponentRegistry;
}

// The money counter of the HUD: "$ " and the saved balance, abbreviated, in the text mesh on
// its own object. Written at start and on every MoneyChanged of the hub.
class NewMoneyText : public engine::Component {
 public:
  // The hub's MoneyChanged: the saved balance.
  void UpdateText(float moneyValue);

  // The counter's abbreviation: float division by 10^9, 10^6 or 10^3 (strictly above each)
  // with one decimal, then "B", "M" or "K"; amounts not above 1000 rounded to a whole number.
  // 1260 -> "1.3K", 999.6 -> "1000".
  static std::string ReturnWithAfterThousand(float integerToChange);

  void OnBeforeFirstFrame() override;
  void OnDestroy() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  engine::Ref<engine::TextMesh> text;  // found on this object at start
};
