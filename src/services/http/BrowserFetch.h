#pragma once

#include <functional>
#include <string>
#include <vector>

#include "services/http/HttpLimits.h"
#include "services/http/HttpReply.h"

namespace services {

// HTTP GET and POST through the browser's fetch, for the browser build, where no thread may wait
// for a reply: Get and Post return at once and `done` is called from the page's event loop when the
// transfer has ended (between frames, never inside one). The reply has the same meaning as
// HttpTransfer's: an HTTP status (any, 2xx or not) completes; a refused, timed-out or
// cross-origin-blocked transfer, or a body over the size cap, does not and says why. Headers
// are "Name: value" lines. Only built into the browser build.
class BrowserFetch {
 public:
  using Done = std::function<void(const HttpReply&)>;

  static void Get(const std::string& url, const std::vector<std::string>& headers, const HttpLimits& limits, Done done);
  // Sends `body` as the request's content; the body is kept until the transfer ends.
  static void Post(const std::string& url, const std::vector<std::string>& headers, std::string body,
                   const HttpLimits& limits, Done done);

 private:
  static void Send(const char* method, const std::string& url, const std::vector<std::string>& headers,
                   std::string body, const HttpLimits& limits, Done done);
};

}  // namespace services
