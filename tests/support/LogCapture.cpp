#include "support/LogCapture.h"

namespace testing_support {

LogCapture::LogCapture() {
  previous_ = engine::Log::SetSink([this](engine::LogSeverity severity, std::string_view text) {
    lines_.push_back({severity, std::string(text)});
  });
}

LogCapture::~LogCapture() { engine::Log::SetSink(std::move(previous_)); }

std::vector<std::string> LogCapture::Texts(engine::LogSeverity severity) const {
  std::vector<std::string> texts;
  for (const auto& line : lines_)
    if (line.severity == severity) texts.push_back(line.text);
  return texts;
}

}  // namespace testing_support
