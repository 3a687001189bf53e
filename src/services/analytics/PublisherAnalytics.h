#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "framework/analytics/DesignEventSink.h"

namespace services {
class EventPipeline;
}

// The publisher's analytics client: it records each design event as one JSON line,
//   {"name": "Upgrade: Ball", "value": 1.0, "time": 12.5}
// appended to a file (usually in the data folder; the app sets the path). "time" is the game
// clock in seconds when the event was tracked.
//
// Analytics never stops the game: an event that cannot be written (no path set, a folder that
// does not exist, a file that cannot be opened or written) is dropped, and the first such
// failure is logged once as a warning. Setting a new path allows one more warning.
//
// With an event pipeline set (SetEvents), each event is first queued there as the service event
// {"service": "publisherAnalytics", "call": "trackDesignEvent", "parameters": {"name", "value"}},
// committed before the line is written.
//
// The client owns nothing shared: Install() makes it the sink of Core::Analytics::DesignEvents,
// and its destructor takes itself out again if it is still installed.
class PublisherAnalytics : public Core::Analytics::DesignEventSink {
 public:
  using Clock = std::function<double()>;

  PublisherAnalytics();
  explicit PublisherAnalytics(std::filesystem::path filePath);
  ~PublisherAnalytics() override;
  PublisherAnalytics(const PublisherAnalytics&) = delete;
  PublisherAnalytics& operator=(const PublisherAnalytics&) = delete;

  const std::filesystem::path& FilePath() const { return filePath_; }
  void SetFilePath(std::filesystem::path filePath);
  // Where events are queued for the collector too; nullptr: the file only. Not owned.
  void SetEvents(services::EventPipeline* pipeline) { events_ = pipeline; }
  // The source of "time"; the engine's game clock unless replaced.
  void SetClock(Clock clock) { clock_ = std::move(clock); }

  // Makes this client the design-event sink; Uninstall puts back no sink if it is the one installed.
  void Install();
  void Uninstall();
  bool IsInstalled() const;

  // Appends the event to the file; returns whether it was written.
  bool Track(std::string_view name, float value);
  void TrackDesignEvent(std::string_view name, float value) override { Track(name, value); }

  // The line written for an event, without its line break.
  static std::string LineFor(std::string_view name, float value, double time);

 private:
  void WarnOnce(const std::string& reason);

  std::filesystem::path filePath_;
  Clock clock_;
  services::EventPipeline* events_ = nullptr;
  bool warned_ = false;
};
