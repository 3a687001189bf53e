#pragma once

#include <optional>
#include <string>

#include "game/bonus/BonusTypes.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {
class ComponentRegistry;
class UITextMesh;
}  // namespace engine
class BoardLevelController;
class UpgradeButton;

// Says on an upgrade button what it gives and where the player stands, so the rules can be
// seen: the caption names the path and its level ("Ball Lv 4", "Board 2/5"), the effect line
// what the next purchase does ("+1 ball", "x1.50 → x1.75", "next board"). While a timed bonus
// locks the Board button it shows `lockObj` (a small lock) and says which bonus holds it
// ("locked: 2x bonus"), so a dim button does not look broken. It only reads the button, the
// upgrade levels and the hub's bonus kind, and writes the texts when what they say changes.
class UpgradeInfoText : public engine::Component {
 public:
  std::string title;                        // the path as the player reads it ("Ball")
  engine::Ref<engine::UITextMesh> caption;  // title and level
  engine::Ref<engine::UITextMesh> effect;   // what the next purchase gives, or why it is locked
  engine::Ref<engine::GameObject> lockObj;  // shown while a bonus locks the button: a lock and its note
  float incomeStep = 0.25f;                 // what each Income level adds to the catchers' pay factor

  void OnBeforeFirstFrame() override;
  void OnFrame() override;
  void OnDestroy() override;

  // The lines for a path at `level`; `boards` is the number of boards (Board path only).
  std::string CaptionFor(int level, int boards) const;
  std::string EffectFor(int level, bool max, bool locked, BonusTypes bonus) const;

  static void Register(engine::ComponentRegistry& registry);

 private:
  void OnBonusStarted(BonusTypes type) { bonus_ = type; }
  int BoardCount() const;

  // What the texts last said.
  struct Shown {
    int level = 0;
    int boards = 0;
    bool max = false;
    bool locked = false;
    BonusTypes bonus = BonusTypes::DoublePoint;
    bool operator==(const Shown&) const = default;
  };

  engine::Ref<UpgradeButton> button_;
  engine::Ref<BoardLevelController> boards_;
  BonusTypes bonus_ = BonusTypes::DoublePoint;
  std::optional<Shown> shown_;
};
