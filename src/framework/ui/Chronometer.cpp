/*
 * Adds up frame time in one float while an active flag is set, and turns that value into clock
 * text on request. The start, pause and stop handlers do no timing themselves: they set the flag,
 * and stop also clears the time, which steers what OnFrame does next. They can be driven by the
 * action manager's notifications or called directly.
 */
#include "framework/ui/Chronometer.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "framework/managers/ActionManager.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"

namespace Core::UI {

namespace {
constexpr std::int64_t kMillisPerSecond = 1000;
constexpr std::int64_t kMillisPerMinute = 60 * kMillisPerSecond;
constexpr std::int64_t kMillisPerHour = 60 * kMillisPerMinute;
constexpr std::int64_t kMillisPerDay = 24 * kMillisPerHour;
}  // namespace

void Chronometer::OnBeforeFirstFrame() {
  // Read once, at start: changing runOnGameplay later neither adds nor removes handlers.
  if (!runOnGameplay) return;
  engine::Ref<Managers::ActionManager> actions = Managers::ActionManager::Instance();
  if (!actions) {
    engine::Log::Warning("Chronometer on " + gameObject().Name() + ": there is no ActionManager to follow");
    return;
  }
  // Member handlers bound to this component: the actions drop them once it is destroyed, so
  // a destroyed chronometer is never called.
  actions->OnGameStarted.Add(this, &Chronometer::StartChronometer);
  actions->OnGameWin.Add(this, &Chronometer::PauseChronometer);
  actions->OnGameLost.Add(this, &Chronometer::PauseChronometer);
  actions->OnNewLevelLoaded.Add(this, &Chronometer::StopChronometer);
}

void Chronometer::OnFrame() {
  if (_isActive) timer += engine::Time::Delta();
}

std::string Chronometer::Format(double seconds) {
  const auto millis = static_cast<std::int64_t>(std::llround(seconds * kMillisPerSecond));
  // The second remainder brings a negative time into the day: -1 ms becomes 86399999, shown as
  // 23:59:59:999. A time of 25 hours wraps to 01:00:00:000.
  const std::int64_t inDay = ((millis % kMillisPerDay) + kMillisPerDay) % kMillisPerDay;
  char text[32];
  // Each part is what the larger unit leaves, divided by the smaller: 83250 ms gives 0 hours, 1
  // minute (23250 left), 23 seconds and 250 ms.
  std::snprintf(text, sizeof text, "  %02lld:%02lld:%02lld:%03lld", static_cast<long long>(inDay / kMillisPerHour),
                static_cast<long long>(inDay % kMillisPerHour / kMillisPerMinute),
                static_cast<long long>(inDay % kMillisPerMinute / kMillisPerSecond),
                static_cast<long long>(inDay % kMillisPerSecond));
  return text;
}

std::string Chronometer::GetStats() { return Format(timer); }

void Chronometer::Register(engine::ComponentRegistry& registry) {
  registry.Register<Chronometer>("Chronometer")
      .Field("runOnGameplay", &Chronometer::runOnGameplay)
      .Field("timer", &Chronometer::timer)
      .Field("_isActive", &Chronometer::_isActive);
}

}  // namespace Core::UI
