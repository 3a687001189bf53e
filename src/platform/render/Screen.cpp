/*
 * Guards the shared static screen size and dpi: a refused value is logged and the old one stays,
 * so both remain positive.
 */
#include "platform/render/Screen.h"

#include <cmath>
#include <string>

#include "platform/log/Log.h"

namespace engine {

bool Screen::SetSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Error("Screen::SetSize: the size must be positive, got " + std::to_string(width) +
               " x " + std::to_string(height));
    return false;
  }
  // Stored only once both sides pass, so 800 x 0 changes neither.
  width_ = width;
  height_ = height;
  return true;
}

bool Screen::SetDpi(float dpi) {
  // NaN compares false with everything, so `dpi <= 0` alone would let it in.
  if (!std::isfinite(dpi) || dpi <= 0) {
    Log::Error("Screen::SetDpi: the dpi must be a positive number, got " + std::to_string(dpi));
    return false;
  }
  dpi_ = dpi;
  return true;
}

void Screen::Reset() {
  width_ = kDefaultWidth;
  height_ = kDefaultHeight;
  dpi_ = kDefaultDpi;
}

}  // namespace engine
