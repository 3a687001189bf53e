#pragma once

#include <string>

#include "tools/AuthoringDocument.h"

namespace tools {

// Gives GUIDGenerator entries their identifier: the one on the named object, or, with no object
// named, every entry of the file that has none yet. An identifier once given is never replaced.
class GuidAuthoring {
 public:
  static bool Give(AuthoringDocument& document, const std::string& target, std::string& summary, std::string& error);
};

}  // namespace tools
