/*
 * Turns design events into JSON lines in a file and, when a pipeline is set, into queued service
 * events as well. Install makes the object the DesignEvents sink; Track then handles each event by
 * queueing it, building the line, appending and flushing. File failures end in WarnOnce, whose
 * flag stays set until SetFilePath clears it.
 */
#include "services/analytics/PublisherAnalytics.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "framework/analytics/DesignEvents.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "services/events/EventPipeline.h"

using Core::Analytics::DesignEvents;

namespace {

// The float as the double that prints the same shortest text (1.1f is written 1.1, not
// 1.100000023841858).
double AsWrittenDouble(float value) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  // If the text conversion fails, the plainly widened float is used instead.
  if (error != std::errc()) return value;
  double widened = value;
  std::from_chars(text, end, widened);
  return widened;
}

}  // namespace

PublisherAnalytics::PublisherAnalytics() : clock_([] { return engine::Time::Clock(); }) {}

PublisherAnalytics::PublisherAnalytics(std::filesystem::path filePath) : PublisherAnalytics() {
  filePath_ = std::move(filePath);
}

PublisherAnalytics::~PublisherAnalytics() { Uninstall(); }

void PublisherAnalytics::SetFilePath(std::filesystem::path filePath) {
  filePath_ = std::move(filePath);
  warned_ = false;
}

void PublisherAnalytics::Install() { DesignEvents::Use(this); }

void PublisherAnalytics::Uninstall() {
  // The check keeps this from removing another sink that was installed after this one.
  if (IsInstalled()) DesignEvents::Use(nullptr);
}

bool PublisherAnalytics::IsInstalled() const { return DesignEvents::Current() == this; }

std::string PublisherAnalytics::LineFor(std::string_view name, float value, double time) {
  nlohmann::ordered_json line;
  line["name"] = std::string(name);
  line["value"] = AsWrittenDouble(value);
  line["time"] = time;
  // Invalid UTF-8 in a name is replaced rather than thrown: analytics must not stop the game.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool PublisherAnalytics::Track(std::string_view name, float value) {
  // Queued before any file check, so an event still goes to the pipeline when no path is set; the
  // return value tells only of the file.
  if (events_) events_->Record("publisherAnalytics", "trackDesignEvent", {{"name", std::string(name)}, {"value", AsWrittenDouble(value)}});
  if (filePath_.empty()) {
    WarnOnce("no file is set");
    return false;
  }
  const std::string line = LineFor(name, value, clock_ ? clock_() : 0.0);
  // Opened anew for each event; binary mode keeps the line break a single '\n' on every platform.
  std::ofstream file(filePath_, std::ios::app | std::ios::binary);
  if (!file) {
    WarnOnce("cannot open " + filePath_.string() + ": " + std::strerror(errno));
    return false;
  }
  file << line << '\n';
  // The stream buffers, so a write error may show only after the flush; the check below depends on
  // it.
  file.flush();
  if (!file) {
    WarnOnce("cannot write to " + filePath_.string());
    return false;
  }
  return true;
}

void PublisherAnalytics::WarnOnce(const std::string& reason) {
  if (warned_) return;
  warned_ = true;
  engine::Log::Warning("Publisher analytics: design events are dropped, " + reason);
}
