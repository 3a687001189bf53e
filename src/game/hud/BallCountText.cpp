/*
 * Turns the hub's ball and bonus notifications into one text and one icon. Ball counts pass
 * through UpdateText, which remembers them and writes them abbreviated unless free balls are
 * running. BonusStarted and BonusEnded switch the isFreeBall flag that gates this writing. The
 * handlers added at start are taken off again in OnDestroy.
 */
#include "game/hud/BallCountText.h"

#include "game/board/NoTemplateActionManager.h"
#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/NumberFormat.h"

void BallCountText::OnBeforeFirstFrame() {
  ballText = GetComponent<engine::TextMesh>();
  if (!ballText)
    engine::Log::Warning("BallCountText on '" + gameObject().Name() +
                         "' found no TextMesh on its object: the ball count will not show");
  if (auto hub = NoTemplateActionManager::Instance()) {
    hub->OnBallDropped.Add(this, &BallCountText::UpdateText);
    hub->OnBallRegained.Add(this, &BallCountText::UpdateText);
    hub->BonusStarted.Add(this, &BallCountText::BonusStarted);
    hub->BonusEnded.Add(this, &BallCountText::BonusEnded);
  } else {
    engine::Log::Warning("BallCountText on '" + gameObject().Name() +
                         "' found no NoTemplateActionManager: the ball count will not follow the supply");
  }
  // Active children only, as authored: the icon is shown on the board's first frame otherwise.
  if (auto* icon = gameObject().GetComponentInChildren<engine::SpriteRenderer>()) {
    infiniteIcon = &icon->gameObject();
    infiniteIcon->SetActive(false);
  }
}

void BallCountText::OnDestroy() {
  // The hub is looked up again here and may be absent, in which case there is nothing to
  // unsubscribe from.
  if (auto hub = NoTemplateActionManager::Instance()) {
    hub->OnBallDropped.Remove(this, &BallCountText::UpdateText);
    hub->OnBallRegained.Remove(this, &BallCountText::UpdateText);
    hub->BonusStarted.Remove(this, &BallCountText::BonusStarted);
    hub->BonusEnded.Remove(this, &BallCountText::BonusEnded);
  }
}

void BallCountText::UpdateText(int ballAmount) {
  lastBallCount = ballAmount;  // kept during free balls too, to show when they end
  if (isFreeBall) return;
  if (ballText) ballText->SetText(ReturnWithAfterThousand(ballAmount));
}

void BallCountText::BonusStarted(BonusTypes typeThatStarted) {
  // Other bonus types leave the number on show and do not touch a free-balls state that is already
  // running.
  if (typeThatStarted != BonusTypes::FreeBalls) return;
  isFreeBall = true;
  if (infiniteIcon) infiniteIcon->SetActive(true);
  if (ballText) ballText->SetText("");
}

void BallCountText::BonusEnded() {
  const bool wasFreeBall = isFreeBall;
  // Cleared before the UpdateText call below, which would otherwise return early and leave the
  // text empty.
  isFreeBall = false;
  if (infiniteIcon) infiniteIcon->SetActive(false);
  // Back to the number at once: the next count may be a long way off (an empty supply sends
  // none until a ball comes back).
  if (wasFreeBall && lastBallCount) UpdateText(*lastBallCount);
}

std::string BallCountText::ReturnWithAfterThousand(int integerToChange) {
  struct Step {
    int divisor;
    const char* suffix;
  };
  // Largest first, because the first divisor exceeded wins: 2500000 is not above 10^9 but is above
  // 10^6, and 2500000 / 1000000 = 2 gives "2.00M". With the thousands first it would stop at
  // "2500.00K".
  static constexpr Step kSteps[] = {{1000000000, "B"}, {1000000, "M"}, {1000, "K"}};
  for (const Step& step : kSteps)
    if (integerToChange > step.divisor)
      return engine::NumberFormat::Format(integerToChange / step.divisor, "F") + step.suffix;
  // Reached by 1000 itself, smaller counts, zero and negative numbers.
  return std::to_string(integerToChange);
}

void BallCountText::Register(engine::ComponentRegistry& registry) {
  registry.Register<BallCountText>("BallCountText")
      .Field("ballText", &BallCountText::ballText)
      .Field("isFreeBall", &BallCountText::isFreeBall)
      .Field("infiniteIcon", &BallCountText::infiniteIcon)
      .Operation("UpdateText", &BallCountText::UpdateText)
      .Operation("BonusEnded", &BallCountText::BonusEnded);
}
