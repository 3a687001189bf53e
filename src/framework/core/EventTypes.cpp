/*
 * Gives the fixed display name of each action kind.
 */
#include "framework/core/EventTypes.h"

namespace Core::Enums {

std::string_view EventTypeName(EventTypes type) {
  switch (type) {
    case EventTypes::Void: return "Void";
    case EventTypes::Int: return "Int";
    case EventTypes::Float: return "Float";
    case EventTypes::Bool: return "Bool";
    case EventTypes::String: return "String";
  }
  // Reached by a number outside the enum, such as a stored 7, which is then named as Void.
  return "Void";
}

}  // namespace Core::Enums
