#pragma once

#include "platform/registry/FieldCodec.h"
#include "platform/render/Gradient.h"

namespace engine {

// A gradient in files:
//   {"mode": "Blend", "colorKeys": [{"color": "#FF0000", "time": 0}, {"color": [0, 0, 1], "time": 1}],
//    "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 0, "time": 1}]}
// Every key is optional ("mode" defaults to Blend, no keys read white and opaque); key times are
// from 0 to 1.
template <>
struct FieldCodec<Gradient> : ValueCodec<Gradient> {
  static Gradient Decode(const Json& value, DecodeContext& context);
  static Json Encode(const Gradient& value, const ComponentRegistry& registry);
};

}  // namespace engine
