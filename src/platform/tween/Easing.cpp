/*
 * Maps each easing value to its enumerator's name, as a string literal that callers may keep and
 * must not free.
 */
#include "platform/tween/Easing.h"

namespace engine {

const char* EasingName(Easing easing) {
  switch (easing) {
    case Easing::Linear: return "Linear";
    case Easing::InQuad: return "InQuad";
    case Easing::OutQuad: return "OutQuad";
    case Easing::InOutQuad: return "InOutQuad";
    case Easing::InCubic: return "InCubic";
    case Easing::OutCubic: return "OutCubic";
    case Easing::InOutCubic: return "InOutCubic";
    case Easing::InSine: return "InSine";
    case Easing::OutSine: return "OutSine";
    case Easing::InOutSine: return "InOutSine";
    case Easing::InBack: return "InBack";
    case Easing::OutBack: return "OutBack";
    case Easing::OutElastic: return "OutElastic";
    case Easing::OutBounce: return "OutBounce";
  }
  // Reached only by a value outside the enumerators, such as 14 cast to Easing.
  return "unknown easing";
}

}  // namespace engine
