#pragma once

#include <string>
#include <vector>

#include "platform/log/Log.h"

namespace testing_support {

// Collects every log line written while it lives and puts the previous sink back afterwards.
class LogCapture {
 public:
  struct Line {
    engine::LogSeverity severity;
    std::string text;
    bool operator==(const Line&) const = default;
  };

  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& Lines() const { return lines_; }
  std::vector<std::string> Texts(engine::LogSeverity severity) const;
  std::vector<std::string> Warnings() const { return Texts(engine::LogSeverity::Warning); }
  std::vector<std::string> Errors() const { return Texts(engine::LogSeverity::Error); }
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  engine::Log::Sink previous_;
};

}  // namespace testing_support
