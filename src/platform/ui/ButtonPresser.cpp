#include "platform/ui/ButtonPresser.h"

#include <algorithm>

#include "platform/input/TouchInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRaycaster.h"

namespace engine {

namespace {

// A few hands' worth of fingers before the list grows.
constexpr std::size_t kInitialCapacity = 8;

}  // namespace

ButtonPresser::ButtonPresser() { holds_.reserve(kInitialCapacity); }

void ButtonPresser::Update(Scene& scene, const TouchInput& touch) {
  for (const Finger& finger : touch.PressedThisFrame()) Press(scene, finger);
  for (const Finger& finger : touch.ReleasedThisFrame()) Release(scene, finger);
}

void ButtonPresser::Press(Scene& scene, const Finger& finger) {
  // Only a finger that went down on the interface can be on a button.
  if (!finger.isOverGui) return;
  Button* button = UiRaycaster::ButtonAt(scene, finger.screenPosition);
  if (!button) return;
  button->SetPressed(true);
  holds_.push_back({finger.source, finger.sourceId, Ref<Button>(button)});
}

void ButtonPresser::Release(Scene& scene, const Finger& finger) {
  // A source never has two fingers of one id down at once, so the oldest hold of that id is
  // this finger's even when the id went down again later in the same phase.
  const auto hold = std::ranges::find_if(holds_, [&finger](const Hold& h) {
    return h.source == finger.source && h.sourceId == finger.sourceId;
  });
  if (hold == holds_.end()) return;
  Button* button = hold->button.Get();
  holds_.erase(hold);
  if (!button) return;  // destroyed while it was held
  if (!IsHeld(*button)) button->SetPressed(false);
  if (!button->CanBeClicked() || UiRaycaster::ButtonAt(scene, finger.screenPosition) != button) return;
  clicking_ = &finger;
  button->Click();
  clicking_ = nullptr;
}

bool ButtonPresser::IsHeld(const Button& button) const {
  return std::ranges::any_of(holds_, [&button](const Hold& h) { return h.button == &button; });
}

}  // namespace engine
