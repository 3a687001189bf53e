/*
 * Writes the decoder's stack of keys and indices as a JSON pointer.
 */
#include "platform/registry/JsonPath.h"

namespace engine {

std::string JsonPath::Pointer() const {
  std::string pointer;
  for (const std::string& token : tokens_) {
    pointer += '/';
    pointer += Escape(token);
  }
  return pointer;
}

// Without this a slash inside a key would split it in two: "a/b~c" becomes "a~1b~0c".
std::string JsonPath::Escape(std::string_view token) {
  std::string escaped;
  escaped.reserve(token.size());
  for (char c : token) {
    if (c == '~') escaped += "~0";
    else if (c == '/') escaped += "~1";
    else escaped += c;
  }
  return escaped;
}

}  // namespace engine
