#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogSeverity { Info, Warning, Error };

// The developer log. Every line goes to the current sink (standard error by default, as
// "[info] text", "[warning] text", "[error] text"). Texts are passed through unchanged, so a
// caller's message is exactly what a test or a player's terminal sees; only while a value read
// from a file is being applied (see LogSource) do warnings and errors name where it came from.
class Log {
 public:
  using Sink = std::function<void(LogSeverity, std::string_view)>;

  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogSeverity severity, std::string_view text);

  // Replaces the sink and returns the one it replaced, so a capture can put it back.
  static Sink SetSink(Sink sink);
  static void WriteToStandardError(LogSeverity severity, std::string_view text);
  static std::string_view SeverityName(LogSeverity severity);
};

}  // namespace engine
