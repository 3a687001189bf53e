#pragma once

#include <string>
#include <variant>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {

// The constant argument an authored listener entry passes to its operation: none, or one int,
// float, bool, string or scene object.
using ListenerArgument = std::variant<std::monostate, int, float, bool, std::string, Ref<GameObject>>;

}  // namespace engine
