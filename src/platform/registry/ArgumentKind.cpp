/*
 * Maps each kind to a phrase that fits inside a sentence; a value outside the enumerators gets "an
 * unknown kind".
 */
#include "platform/registry/ArgumentKind.h"

namespace engine {

std::string_view DescribeArgumentKind(ArgumentKind kind) {
  switch (kind) {
    case ArgumentKind::None: return "no argument";
    case ArgumentKind::Int: return "an integer";
    case ArgumentKind::Float: return "a number";
    case ArgumentKind::Bool: return "a boolean";
    case ArgumentKind::String: return "a string";
    case ArgumentKind::Object: return "a scene object";
  }
  return "an unknown kind";
}

}  // namespace engine
