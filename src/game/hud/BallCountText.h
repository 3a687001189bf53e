#pragma once

#include <optional>
#include <string>

#include "game/bonus/BonusTypes.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/TextMesh.h"

namespace engine {
class ComponentRegistry;
}

// The ball counter of the HUD: the number of balls in the supply, abbreviated, in the text
// mesh on its own object. While a free-balls bonus runs it shows its infinite icon (a child
// object, so hiding it leaves the text visible) and an empty text, and ignores ball counts.
class BallCountText : public engine::Component {
 public:
  // The hub's OnBallDropped and OnBallRegained: the number of balls now in the supply.
  void UpdateText(int ballAmount);
  // The hub's BonusStarted: only FreeBalls switches the counter to its icon.
  void BonusStarted(BonusTypes typeThatStarted);
  // The hub's BonusEnded: hides the icon and, after free balls, shows the latest count again.
  void BonusEnded();

  // The counter's abbreviation: whole-number division by 10^9, 10^6 or 10^3 (strictly above
  // each), written with two decimals that therefore always read 00, then "B", "M" or "K";
  // counts not above 1000 in plain digits. 1001 -> "1.00K", 1000000 -> "1000.00K".
  static std::string ReturnWithAfterThousand(int integerToChange);

  bool IsFreeBall() const { return isFreeBall; }

  void OnBeforeFirstFrame() override;
  void OnDestroy() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  engine::Ref<engine::TextMesh> ballText;          // found on this object at start
  bool isFreeBall = false;                         // a FreeBalls bonus runs
  engine::Ref<engine::GameObject> infiniteIcon;    // found at start: the first sprite's object
  std::optional<int> lastBallCount;                // the supply's latest count, none before the first
};
