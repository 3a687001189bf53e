#pragma once

#include <string>
#include <string_view>

#include "platform/registry/Json.h"

namespace engine {

// Parses JSON text. Malformed text throws a LoadError for the whole document that says where
// ("malformed JSON at line 3, column 7: ...").
Json ParseJsonText(std::string_view text);

}  // namespace engine
