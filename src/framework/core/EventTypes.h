#pragma once

#include <string_view>

namespace Core::Enums {

// The kinds of action that can be bound by name: no argument, or one int, float, bool or string.
// Stored as a 32-bit int with authored trigger entries.
enum class EventTypes : int { Void = 0, Int = 1, Float = 2, Bool = 3, String = 4 };

// "Void", "Int", "Float", "Bool" or "String".
std::string_view EventTypeName(EventTypes type);

}  // namespace Core::Enums
