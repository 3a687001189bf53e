/*
 * Guards a label's font size: writing the test as !(size > 0) refuses NaN too, and isfinite
 * refuses infinity.
 */
#include "platform/ui/Text.h"

#include <cmath>
#include <string>

#include "platform/log/Log.h"

namespace engine {

bool Text::SetFontSize(float size) {
  if (!(size > 0) || !std::isfinite(size)) {
    Log::Error("Text::SetFontSize: the font size must be positive, got " + std::to_string(size));
    return false;
  }
  fontSize_ = size;
  return true;
}

}  // namespace engine
