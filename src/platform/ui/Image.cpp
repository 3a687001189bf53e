#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"

namespace engine {

void Image::SetFillAmount(float amount) {
  // NaN passes through std::clamp unchanged, so it has to be caught first; infinities simply clamp
  // to 0 or 1.
  if (std::isnan(amount)) {
    Log::Error("Image::SetFillAmount: the fill amount of '" + gameObject().Name() +
               "' is not a number; the fill stays as it was");
    return;
  }
  fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace engine
