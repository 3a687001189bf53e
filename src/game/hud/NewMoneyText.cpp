/*
 * Shows the hub's money as text, once at start and then whenever MoneyChanged is raised. Without a
 * hub the start ends early and no handler is added.
 */
#include "game/hud/NewMoneyText.h"

#include "game/board/NoTemplateActionManager.h"
#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/text/NumberFormat.h"

void NewMoneyText::OnBeforeFirstFrame() {
  text = GetComponent<engine::TextMesh>();
  if (!text)
    engine::Log::Warning("NewMoneyText on '" + gameObject().Name() +
                         "' found no TextMesh on its object: the balance will not show");
  auto hub = NoTemplateActionManager::Instance();
  if (!hub) {
    engine::Log::Warning("NewMoneyText on '" + gameObject().Name() +
                         "' found no NoTemplateActionManager: the balance will not show");
    return;
  }
  hub->MoneyChanged.Add(this, &NewMoneyText::UpdateText);
  // MoneyChanged reports only later changes, so the balance at start has to be read from the hub
  // directly.
  UpdateText(hub->newMoney());
}

void NewMoneyText::OnDestroy() {
  if (auto hub = NoTemplateActionManager::Instance()) hub->MoneyChanged.Remove(this, &NewMoneyText::UpdateText);
}

void NewMoneyText::UpdateText(float moneyValue) {
  if (text) text->SetText("$ " + ReturnWithAfterThousand(moneyValue));
}

std::string NewMoneyText::ReturnWithAfterThousand(float integerToChange) {
  struct Step {
    float divisor;
    const char* suffix;
  };
  static constexpr Step kSteps[] = {{1000000000.f, "B"}, {1000000.f, "M"}, {1000.f, "K"}};
  // The step is chosen before rounding. 2500000 is above 10^6 and gives "2.5M", while 999960 is
  // not, so it is divided by 1000 to 999.96 and rounds to "1000.0K". Exactly 1000 passes no step
  // and is written "1000".
  for (const Step& step : kSteps)
    if (integerToChange > step.divisor)
      return engine::NumberFormat::Format(integerToChange / step.divisor, "F1") + step.suffix;
  return engine::NumberFormat::Format(integerToChange, "F0");
}

void NewMoneyText::Register(engine::ComponentRegistry& registry) {
  registry.Register<NewMoneyText>("NewMoneyText")
      .Field("text", &NewMoneyText::text)
      .Operation("UpdateText", &NewMoneyText::UpdateText).Range(-1e15, 1e15);
}
