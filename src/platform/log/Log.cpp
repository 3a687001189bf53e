/*
 * Sends log messages through one process-wide sink. The severity shortcuts call Write, which adds
 * the open LogSource's text to warnings and errors and then calls the sink. The sink lives in a
 * function-local static, built on first use, so logging during another file's static
 * initialisation finds it ready.
 */
#include "platform/log/Log.h"

#include <cstdio>
#include <string>
#include <utility>

#include "platform/log/LogSource.h"

namespace engine {

namespace {
Log::Sink& CurrentSink() {
  static Log::Sink sink = &Log::WriteToStandardError;
  return sink;
}
}  // namespace

void Log::Info(std::string_view text) { Write(LogSeverity::Info, text); }
void Log::Warning(std::string_view text) { Write(LogSeverity::Warning, text); }
void Log::Error(std::string_view text) { Write(LogSeverity::Error, text); }

void Log::Write(LogSeverity severity, std::string_view text) {
  auto& sink = CurrentSink();
  // SetSink may have stored an empty function; calling one would throw std::bad_function_call, so
  // the message is dropped.
  if (!sink) return;
  const std::string* source = LogSource::Current();
  if (!source || severity == LogSeverity::Info) {
    sink(severity, text);
    return;
  }
  sink(severity, std::string(text) + " (from " + *source + ")");
}

Log::Sink Log::SetSink(Sink sink) { return std::exchange(CurrentSink(), std::move(sink)); }

std::string_view Log::SeverityName(LogSeverity severity) {
  switch (severity) {
    case LogSeverity::Info: return "info";
    case LogSeverity::Warning: return "warning";
    case LogSeverity::Error: return "error";
  }
  return "?";
}

void Log::WriteToStandardError(LogSeverity severity, std::string_view text) {
  const auto name = SeverityName(severity);
  // A string_view need not end in a null, so the lengths are passed explicitly, as the int that
  // %.*s expects.
  std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(),
               static_cast<int>(text.size()), text.data());
}

}  // namespace engine
