/*
 * Reacts to wins and losses with haptics, holds the money counter and steps the game clock's
 * speed. Before the first frame it adds its two handlers to the ActionManager's win and loss
 * events, and it takes them off again when destroyed; without an ActionManager both steps do
 * nothing. Both handlers end in PlayHaptic, which is silent when no engine is running. The two
 * speed operations compute a new scale from the clock's current one and hand it to ApplyTimeScale,
 * so no copy of the scale is kept here.
 */
#include "framework/managers/GameManager.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "framework/managers/ActionManager.h"
#include "platform/core/Engine.h"
#include "platform/haptics/Haptics.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"

namespace Managers {

namespace {

// The shortest text that reads back as the same float ("2", "0.5").
std::string FloatText(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating zero, so the end of the text comes from result.ptr.
  return std::string(buffer, result.ptr);
}

}  // namespace

void GameManager::SetLevelMoney(int value) {
  _levelMoney = value;
  levelMoneyChanged.Raise(value);
}

void GameManager::OnBeforeFirstFrame() {
  if (ActionManager* actions = ActionManager::Instance().Get()) {
    actions->OnGameWin.Add(this, &GameManager::GameIsWin);
    actions->OnGameLost.Add(this, &GameManager::GameIsLost);
  }
}

void GameManager::OnDestroy() {
  if (ActionManager* actions = ActionManager::Instance().Get()) {
    actions->OnGameWin.Remove(this, &GameManager::GameIsWin);
    actions->OnGameLost.Remove(this, &GameManager::GameIsLost);
  }
}

// A win and a loss are felt as the haptics library's success and failure patterns.
void GameManager::GameIsWin() { PlayHaptic(engine::HapticPreset::Success); }
void GameManager::GameIsLost() { PlayHaptic(engine::HapticPreset::Failure); }

void GameManager::PlayHaptic(engine::HapticPreset preset) {
  if (engine::Engine* running = engine::Engine::Current()) running->haptics().Play(preset);
}

void GameManager::IncreaseTimeScale() { ApplyTimeScale(engine::Time::Scale() + 1, "Time scale increased to "); }

void GameManager::DecreaseTimeScale() {
  // A scale of 0.5 drops to 0, and the next increase gives 1: the fraction is not restored.
  ApplyTimeScale(std::max(0.f, engine::Time::Scale() - 1), "Time scale decreased to ");
}

void GameManager::ApplyTimeScale(float scale, const char* message) {
  engine::Time::SetScale(scale);
  // Step and scale grow together: at scale 3 the step is 0.06 s, which still makes 50 steps per
  // real second.
  if (scale > 0) engine::Time::SetFixedDelta(scale * kBaseFixedStep);
  engine::Log::Info(message + FloatText(engine::Time::Scale()));
}

void GameManager::Register(engine::ComponentRegistry& registry) {
  registry.Register<GameManager>("GameManager")
      .Property("LevelMoney", &GameManager::SetLevelMoney)
      .Operation("IncreaseTimeScale", &GameManager::IncreaseTimeScale)
      .Operation("DecreaseTimeScale", &GameManager::DecreaseTimeScale);
}

}  // namespace Managers
