#pragma once

#include <cstddef>

namespace services {

// Bounds of one HTTP transfer, so that every request ends whatever the peer does.
struct HttpLimits {
  long connectTimeoutMs = 2000;
  long totalTimeoutMs = 3000;
  std::size_t maxBodyBytes = 256 * 1024;
  // Redirects are followed this far, and only to the scheme of the original URL.
  long maxRedirects = 3;
};

}  // namespace services
