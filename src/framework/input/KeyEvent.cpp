/*
 * Polls the keyboard to notice a chord being let go, and gives the registry the names of the keys.
 * ChordReleased keeps nothing between frames: its answer comes from the current keyboard state
 * alone, and OnFrame turns it into a call of the listeners.
 */
#include "framework/input/KeyEvent.h"

#include "platform/core/Engine.h"
#include "platform/input/Keyboard.h"
#include "platform/registry/ComponentRegistry.h"

namespace Core::Input {

// Counts the keys that are down or went up this frame, and asks for a full count with at least one
// release. For LeftCtrl and S, letting go of S first gives held 2 and released true; letting go of
// LeftCtrl a frame later gives held 1, so the chord fires once.
bool KeyEvent::ChordReleased(const std::vector<engine::Key>& chord) {
  engine::Engine* engine = engine::Engine::Current();
  if (!engine || chord.empty()) return false;
  const engine::Keyboard& keyboard = engine->keyboard();
  std::size_t held = 0;
  bool released = false;
  for (engine::Key key : chord) {
    const bool up = keyboard.WasReleasedThisFrame(key);
    // A key that just went up need not read as down any more; without the second test the count
    // would fall short in the very frame that has to fire.
    if (keyboard.IsDown(key) || up) ++held;
    released = released || up;
  }
  return held == chord.size() && released;
}

void KeyEvent::OnFrame() {
  if (ChordReleased(keys)) keyPress.InvokeFor(this);
}

void KeyEvent::RegisterKeys(engine::ComponentRegistry& registry) {
  // Several components call this while registering, so an enum that is already known ends the
  // call.
  if (registry.FindEnumType(typeid(engine::Key))) return;
  // clang-format off
  registry.RegisterEnum<engine::Key>("Key", {{"A", engine::Key::A}, {"B", engine::Key::B}, {"C", engine::Key::C}, {"D", engine::Key::D}, {"E", engine::Key::E}, {"F", engine::Key::F}, {"G", engine::Key::G}, {"H", engine::Key::H}, {"I", engine::Key::I}, {"J", engine::Key::J}, {"K", engine::Key::K}, {"L", engine::Key::L}, {"M", engine::Key::M}, {"N", engine::Key::N}, {"O", engine::Key::O}, {"P", engine::Key::P}, {"Q", engine::Key::Q}, {"R", engine::Key::R}, {"S", engine::Key::S}, {"T", engine::Key::T}, {"U", engine::Key::U}, {"V", engine::Key::V}, {"W", engine::Key::W}, {"X", engine::Key::X}, {"Y", engine::Key::Y}, {"Z", engine::Key::Z}, {"Digit0", engine::Key::Digit0}, {"Digit1", engine::Key::Digit1}, {"Digit2", engine::Key::Digit2}, {"Digit3", engine::Key::Digit3}, {"Digit4", engine::Key::Digit4}, {"Digit5", engine::Key::Digit5}, {"Digit6", engine::Key::Digit6}, {"Digit7", engine::Key::Digit7}, {"Digit8", engine::Key::Digit8}, {"Digit9", engine::Key::Digit9}, {"Left", engine::Key::Left}, {"Right", engine::Key::Right}, {"Up", engine::Key::Up}, {"Down", engine::Key::Down}, {"Space", engine::Key::Space}, {"Enter", engine::Key::Enter}, {"Escape", engine::Key::Escape}, {"Tab", engine::Key::Tab}, {"Backspace", engine::Key::Backspace}, {"Delete", engine::Key::Delete}, {"LeftShift", engine::Key::LeftShift}, {"RightShift", engine::Key::RightShift}, {"LeftCtrl", engine::Key::LeftCtrl}, {"RightCtrl", engine::Key::RightCtrl}, {"LeftAlt", engine::Key::LeftAlt}, {"RightAlt", engine::Key::RightAlt}, {"F1", engine::Key::F1}, {"F2", engine::Key::F2}, {"F3", engine::Key::F3}, {"F4", engine::Key::F4}, {"F5", engine::Key::F5}, {"F6", engine::Key::F6}, {"F7", engine::Key::F7}, {"F8", engine::Key::F8}, {"F9", engine::Key::F9}, {"F10", engine::Key::F10}, {"F11", engine::Key::F11}, {"F12", engine::Key::F12},});
  // clang-format on
}

void KeyEvent::Register(engine::ComponentRegistry& registry) {
  RegisterKeys(registry);
  registry.Register<KeyEvent>("KeyEvent").Field("keyPress", &KeyEvent::keyPress).Field("keys", &KeyEvent::keys);
}

}  // namespace Core::Input
