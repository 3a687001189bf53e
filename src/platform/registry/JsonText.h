#pragma once

#include <string>
#include <string_view>

#include "platform/registry/Json.h"

namespace engine {

// Parses JSON text. Malformed text throws a LoadError for the whole document that says where
// ("malformed JSON at line 3, column 7: ..."); a number out of range, a key given twice in an
// object or nesting too deep throws one with the JSON pointer of the value (see
// JsonDocumentBuilder).
Json ParseJsonText(std::string_view text);

}  // namespace engine
