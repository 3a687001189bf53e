/*
 * Checks the two sizes whose product is a text's line height; a refused value is logged and leaves
 * the old one in place.
 */
#include "platform/render/TextMesh.h"

#include <cmath>
#include <string>

#include "platform/log/Log.h"

namespace engine {

bool TextMesh::SetFontSize(int size) {
  if (size <= 0) {
    Log::Error("TextMesh::SetFontSize: the font size must be positive, got " +
               std::to_string(size));
    return false;
  }
  fontSize_ = size;
  return true;
}

bool TextMesh::SetCharacterSize(float size) {
  // The negated test also refuses NaN, which fails every comparison.
  if (!(size > 0) || !std::isfinite(size)) {
    Log::Error("TextMesh::SetCharacterSize: the character size must be positive, got " +
               std::to_string(size));
    return false;
  }
  characterSize_ = size;
  return true;
}

}  // namespace engine
