#pragma once

#include <string>

#include "platform/registry/Json.h"

namespace tools {

// Writes scene and template documents in the layout the files under assets/ are kept in: one line
// per component and per small leaf object, nested children indented under their parent, ", " and
// ": " between items, so that a tool's change shows as a small diff. Numbers that came from floats
// are written in their shortest form (0.6, not 0.6000000238418579): see FloatValue.
class AuthoringJsonWriter {
 public:
  static std::string Render(const engine::Json& document);
  // One value on one line.
  static std::string Compact(const engine::Json& value);
  // A float as the JSON number with the fewest digits that reads back as the same float.
  static engine::Json FloatValue(float value);
  // A computed place or size: each coordinate snapped to 5 decimals first, so that float noise
  // (1.1920929e-07 for 0, 1.9999999 for 2) stays out of authored files.
  static engine::Json VectorValue(float x, float y, float z);
  static engine::Json SnappedValue(float value);

 private:
  static void WriteObject(const engine::Json& node, int depth, bool last, std::string& out);
};

}  // namespace tools
