/*
 * Runs the panel's two scale tweens and feeds its CountDowner. A start activates the panel, grows
 * it and passes on the duration; an end shrinks it and deactivates it only once the tween is done.
 * Both paths kill whatever the shared tween handle holds before starting their own, so the latest
 * call decides whether the panel ends up shown or hidden.
 */
#include "game/bonus/BonusTriggeredTimerUI.h"

#include "game/board/NoTemplateActionManager.h"
#include "game/bonus/CountDowner.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/tween/TweenRunner.h"

void BonusTriggeredTimerUI::OnBeforeFirstFrame() {
  // Looked up once; a start that comes earlier still opens the panel, but sets no label or fill.
  if (objToOpen) _countDowner = objToOpen->GetComponent<CountDowner>();
  if (!_countDowner)
    engine::Log::Warning("BonusTriggeredTimerUI on '" + gameObject().Name() +
                         "' has no CountDowner on its objToOpen: the panel shows no label or fill");
  if (auto hub = NoTemplateActionManager::Instance())
    hub->BonusEnded.Add(this, &BonusTriggeredTimerUI::BonusEnded);
}

void BonusTriggeredTimerUI::OnDestroy() {
  if (auto hub = NoTemplateActionManager::Instance())
    hub->BonusEnded.Remove(this, &BonusTriggeredTimerUI::BonusEnded);
}

void BonusTriggeredTimerUI::BonusStarted(float totalTime, BonusTypes type) {
  if (!objToOpen) return;
  objToOpen->SetActive(true);
  scaling_.Kill();
  scaling_ = engine::Engine::Current()
      ->tweens()
      .LocalScaleTo(objToOpen->transform(), engine::Vector3::One(), kScaleSeconds)
      .Curve(engine::Easing::OutSine);
  if (_countDowner) _countDowner->SetTimer(totalTime, type);
}

void BonusTriggeredTimerUI::BonusEnded() {
  if (!objToOpen) return;
  scaling_.Kill();
  scaling_ = engine::Engine::Current()
      ->tweens()
      .LocalScaleTo(objToOpen->transform(), engine::Vector3::Zero(), kScaleSeconds)
      .Curve(engine::Easing::OutSine)
      .WhenDone([panel = objToOpen] {
        // The callback holds a Ref to the panel, not to this component, and checks it because the
        // panel may be destroyed during the shrink.
        if (panel) panel->SetActive(false);
      });
}

void BonusTriggeredTimerUI::Register(engine::ComponentRegistry& registry) {
  registry.Register<BonusTriggeredTimerUI>("BonusTriggeredTimerUI")
      .Field("objToOpen", &BonusTriggeredTimerUI::objToOpen)
      .Operation("BonusEnded", &BonusTriggeredTimerUI::BonusEnded);
}
