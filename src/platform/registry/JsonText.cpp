#include "platform/registry/JsonText.h"

#include <algorithm>
#include <utility>

#include "platform/registry/JsonDocumentBuilder.h"
#include "platform/registry/LoadError.h"

namespace engine {

namespace {

// nlohmann's message reads "[json.exception.parse_error.101] parse error at line 3, column 7:
// syntax error ..."; the part after the position is what we keep.
std::string ReasonOf(const nlohmann::json::parse_error& error) {
  std::string text = error.what();
  const auto position = text.find(", column ");
  if (position == std::string::npos) return text;
  const auto colon = text.find(": ", position);
  return colon == std::string::npos ? text : text.substr(colon + 2);
}

}  // namespace

Json ParseJsonText(std::string_view text) {
  try {
    JsonDocumentBuilder builder;
    Json::sax_parse(text.begin(), text.end(), &builder);
    return std::move(builder.Document());
  } catch (const nlohmann::json::parse_error& error) {
    // Count lines and columns ourselves: the byte offset is reliable in every version.
    std::size_t line = 1, column = 1;
    const std::size_t end = error.byte == 0 ? 0 : std::min<std::size_t>(error.byte - 1, text.size());
    for (std::size_t i = 0; i < end; ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    throw LoadError("", "malformed JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                            ReasonOf(error));
  } catch (const nlohmann::json::exception& error) {
    throw LoadError("", std::string("malformed JSON: ") + error.what());
  }
}

}  // namespace engine
