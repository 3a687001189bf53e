/*
 * Backs debug buttons whose working value is the text of a label: each level button parses that
 * text, then either writes a changed number back or hands it to the core manager. The core manager
 * is looked up at start and supplies the first label text. Stepping changes the label alone; a
 * jump or a reset is what sets the stored level, and both first end a running game as a win.
 */
#include "framework/ui/DebugPanelController.h"

#include <cctype>
#include <charconv>
#include <limits>

#include "framework/managers/CoreManager.h"
#include "framework/managers/LevelManager.h"
#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/ui/Text.h"

namespace Core::UI {

namespace {
// The cast is needed because isspace is undefined for negative char values other than EOF.
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
}  // namespace

void DebugPanelController::OnBeforeFirstFrame() {
  _coreManager = Managers::CoreManager::Request();
  _levelManager = Managers::LevelManager::Request();
  if (!debugLevelLabel) engine::Log::Warning("DebugPanelController on " + gameObject().Name() + " has no level label");
  if (Managers::CoreManager* core = _coreManager.Get()) WriteLabel(core->Level());
}

// Trims blanks, strips one plus by hand and requires from_chars to use up the rest: " +7 " gives
// 7, while "+", "7a" and 2147483648 give nothing.
std::optional<int> DebugPanelController::ParseLevel(const std::string& text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  // from_chars takes a minus but not a plus; one sign at most.
  const bool plus = begin < end && text[begin] == '+';
  if (plus) ++begin;
  // Without the second test "+-5" would be read as -5, since from_chars accepts the minus left
  // behind the plus.
  if (begin == end || (plus && text[begin] == '-')) return std::nullopt;
  int value = 0;
  const auto [stop, error] = std::from_chars(text.data() + begin, text.data() + end, value);
  // Both tests are needed: "7a" parses without an error but stops at the letter, while a number
  // outside the int range reports an error.
  if (error != std::errc() || stop != text.data() + end) return std::nullopt;
  return value;
}

std::optional<int> DebugPanelController::LabelValue() const {
  const engine::Text* label = debugLevelLabel.Get();
  return label ? ParseLevel(label->GetText()) : std::nullopt;
}

void DebugPanelController::WriteLabel(long long value) {
  if (engine::Text* label = debugLevelLabel.Get()) label->SetText(std::to_string(value));
}

void DebugPanelController::WinIfStarted() {
  if (_coreManager && _coreManager->IsGameStarted()) _coreManager->WinGame();
}

void DebugPanelController::ResetGameData() {
  if (!_coreManager) return;
  // The win is raised while the old save and level still stand; later, its handlers would run on
  // the cleared state.
  WinIfStarted();
  _coreManager->ClearSaveData();
  _coreManager->SetLevel(0);
  WriteLabel(0);
}

void DebugPanelController::IncreaseDebugLevelField() {
  // Widened: one past the largest 32-bit value is written as it is, not wrapped.
  if (const std::optional<int> value = LabelValue()) WriteLabel(static_cast<long long>(*value) + 1);
}

void DebugPanelController::DecreaseDebugLevelField() {
  if (const std::optional<int> value = LabelValue()) WriteLabel(static_cast<long long>(*value) - 1);
}

void DebugPanelController::GoDebugLevelField() {
  const std::optional<int> value = LabelValue();
  // Tested before the win, so an unreadable label leaves a running game untouched.
  if (!value || !_coreManager) return;
  WinIfStarted();
  _coreManager->SetLevel(*value);
}

void DebugPanelController::Register(engine::ComponentRegistry& registry) {
  registry.Register<DebugPanelController>("DebugPanelController")
      .Field("debugLevelLabel", &DebugPanelController::debugLevelLabel)
      .Operation("ResetGameData", &DebugPanelController::ResetGameData)
      .Operation("IncreaseDebugLevelField", &DebugPanelController::IncreaseDebugLevelField)
      .Operation("DecreaseDebugLevelField", &DebugPanelController::DecreaseDebugLevelField)
      .Operation("GoDebugLevelField", &DebugPanelController::GoDebugLevelField);
}

}  // namespace Core::UI
