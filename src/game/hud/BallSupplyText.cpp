/*
 * Compares the supply size and the counter's free-balls state with what was last written, and sets
 * the text only on a difference. The number goes through BallCountText's abbreviation, so both
 * texts shorten alike.
 */
#include "game/hud/BallSupplyText.h"

#include <string>

#include "game/board/BoardBallController.h"
#include "game/hud/BallCountText.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"

void BallSupplyText::OnBeforeFirstFrame() {
  text_ = GetComponent<engine::TextMesh>();
  supply_ = scene().FindComponent<BoardBallController>();
  if (!text_ || !supply_)
    engine::Log::Warning("BallSupplyText on '" + gameObject().Name() + "' needs a TextMesh on its object and a " +
                         "BoardBallController in the scene: the supply will not show");
  // Writes the text at start instead of waiting for the first OnFrame.
  OnFrame();
}

void BallSupplyText::OnFrame() {
  if (!text_ || !supply_) return;
  const bool blank = counter && counter->IsFreeBall();
  const int supply = supply_->totalBallCount();
  // shownSupply_ starts at -1, so the first pass gets through for a supply of 0 or more.
  if (blank == shownBlank_ && supply == shownSupply_) return;
  shownBlank_ = blank;
  shownSupply_ = supply;
  text_->SetText(blank ? "" : "/" + BallCountText::ReturnWithAfterThousand(supply));
}

void BallSupplyText::Register(engine::ComponentRegistry& registry) {
  registry.Register<BallSupplyText>("BallSupplyText").Field("counter", &BallSupplyText::counter);
}
