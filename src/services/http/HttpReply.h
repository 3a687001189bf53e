#pragma once

#include <string>

namespace services {

// What one transfer came to. `completed` means a whole HTTP response arrived (of any status);
// otherwise `error` says what went wrong (refused, timed out, too large, cut short ...).
struct HttpReply {
  bool completed = false;
  long status = 0;
  std::string body;
  std::string error;

  bool Succeeded() const { return completed && status >= 200 && status < 300; }
  // "HTTP 404", or the transfer's error.
  std::string Describe() const { return completed ? "HTTP " + std::to_string(status) : error; }
};

}  // namespace services
