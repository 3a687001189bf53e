#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "services/http/HttpLimits.h"
#include "services/http/HttpReply.h"

namespace services {

// One blocking HTTP request on libcurl, for worker threads: http and https only, bounded by
// HttpLimits (connect and total time-outs, a body size cap checked while the body arrives),
// redirects only to the same scheme (a post stays a post, body and all), no signals. `cancel`, when given, is polled during the
// transfer; setting it ends the transfer within a fraction of a second (shutting down never
// waits for a time-out).
class HttpTransfer {
 public:
  HttpTransfer(HttpLimits limits, const std::atomic<bool>* cancel = nullptr) : limits_(limits), cancel_(cancel) {}

  HttpReply Get(const std::string& url, const std::vector<std::string>& headers) const;
  HttpReply Post(const std::string& url, const std::vector<std::string>& headers, std::string_view body) const;

  // "http" or "https" for a URL of those schemes (any letter case); empty otherwise.
  static std::string SchemeOf(std::string_view url);
  // The URL as a log line may show it: a user name and password ("user:secret@") and the query
  // (where services put their keys) are written "***".
  static std::string Redacted(std::string_view url);

 private:
  HttpReply Perform(const std::string& url, const std::vector<std::string>& headers, const std::string_view* body) const;

  HttpLimits limits_;
  const std::atomic<bool>* cancel_;
};

}  // namespace services
