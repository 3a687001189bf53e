/*
 * Plays a rise-and-fade on the money text when a ball enters a catcher that carried no bonus. The
 * trigger handler fills in the text and sets age_ to 0, OnFrame advances age_ until it reaches
 * duration, and Show turns that progress into height and alpha. An age_ at duration means idle,
 * which is also the state set at the start.
 */
#include "game/board/CatchPayoutPopup.h"

#include <algorithm>

#include "game/board/BallCatcher.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/render/TextMesh.h"
#include "platform/text/NumberFormat.h"

void CatchPayoutPopup::OnBeforeFirstFrame() {
  catcher_ = GetComponent<BallCatcher>();
  if (catcher_) offered_ = catcher_->doesHaveUpgrade;
  if (!text) return;
  start_ = text->transform().LocalPosition();
  age_ = duration;
  Show(1);
}

void CatchPayoutPopup::OnFrame() {
  if (catcher_) offered_ = catcher_->doesHaveUpgrade;
  if (!text || age_ >= duration) return;
  age_ += engine::Time::Delta();
  Show(duration > 0 ? std::min(age_ / duration, 1.0f) : 1.0f);
}

void CatchPayoutPopup::OnTriggerEnter2D(engine::Collider2D& other) {
  const engine::GameObject& ball = other.gameObject();
  // offered_ is the flag as of the last frame, so the outcome does not depend on whether the
  // catcher has already handled this same entry.
  if (!text || !catcher_ || offered_ || !(ball.CompareTag("Ball") || ball.CompareTag("BonusBall"))) return;
  text->SetText("+$" + engine::NumberFormat::Format(catcher_->CurrentMoneyAmount(), "F2"));
  age_ = 0;
  Show(0);
}

// With the default rise of 0.6, progress 0.5 puts the text 0.3 above start_ at alpha 0.5.
void CatchPayoutPopup::Show(float progress) {
  text->transform().SetLocalPosition(start_ + engine::Vector3{0, rise * progress, 0});
  text->SetAlpha(1 - progress);
}

void CatchPayoutPopup::Register(engine::ComponentRegistry& registry) {
  registry.Register<CatchPayoutPopup>("CatchPayoutPopup")
      .Field("text", &CatchPayoutPopup::text)
      .Field("rise", &CatchPayoutPopup::rise)
      .Field("duration", &CatchPayoutPopup::duration);
}
