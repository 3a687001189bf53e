#pragma once

#include <string>

namespace services {

// What one transfer came to. `completed` means a whole HTTP response arrived (of any status);
// otherwise `error` says what went wrong (refused, timed out, too large, cut short ...).
// `status` is the last HTTP status that arrived, also when the transfer failed after it (a body
// too large, cut short or too slow); 0 when none did.
struct HttpReply {
  bool completed = false;
  long status = 0;
  std::string body;
  std::string error;

  bool Succeeded() const { return completed && status >= 200 && status < 300; }
  // The peer answered 2xx, whatever became of the body: enough for a caller that only needs to
  // know that its request was taken.
  bool Accepted() const { return status >= 200 && status < 300; }
  // "HTTP 404", or the transfer's error.
  std::string Describe() const { return completed ? "HTTP " + std::to_string(status) : error; }
};

}  // namespace services
