/*
 * Converts a gradient between its JSON object and a Gradient value. Decoding refuses unknown keys,
 * gathers the colour and alpha keys in local lists while checking each one, and gives both lists
 * to the gradient in one call at the end. Encoding writes the mode and both lists in the same
 * shape, and colours go through the Color codec in both directions. A failed check leaves through
 * the context, so a half-read gradient is never returned.
 */
#include "platform/registry/GradientCodec.h"

#include <cmath>
#include <string>
#include <vector>

namespace engine {

namespace {

// Stops at the first key, in file order, that is not in the list. The text in `what` starts the
// message, as in "a gradient has no key 'colors'".
void RefuseOtherKeys(const Json& object, std::initializer_list<std::string_view> keys, const char* what,
                     DecodeContext& context) {
  for (const auto& [key, member] : object.items()) {
    bool known = false;
    for (std::string_view k : keys) known = known || k == key;
    if (!known) {
      // Stepping into the key makes the error point at the unknown member, not at the object
      // around it.
      auto at = context.At(key);
      context.Fail(std::string(what) + " has no key '" + key + "'");
    }
  }
}

// Shared by colour and alpha keys; a key without a time sits at 0.
float DecodeTime(const Json& key, DecodeContext& context) {
  if (!key.contains("time")) return 0;
  auto at = context.At("time");
  const double time = context.RequireNumber(key["time"]);
  // The range is tested on the double, before narrowing: 1.00000001 is refused although it would
  // round to 1 as a float.
  if (!(time >= 0 && time <= 1)) context.Fail("a key's time is from 0 to 1, got " + key["time"].dump());
  return static_cast<float>(time);
}

}  // namespace

Gradient FieldCodec<Gradient>::Decode(const Json& value, DecodeContext& context) {
  context.RequireObject(value);
  RefuseOtherKeys(value, {"mode", "colorKeys", "alphaKeys"}, "a gradient", context);
  Gradient gradient;
  std::vector<GradientColorKey> colorKeys;
  std::vector<GradientAlphaKey> alphaKeys;
  if (value.contains("mode")) {
    auto at = context.At("mode");
    const std::string& mode = context.RequireString(value["mode"]);
    if (mode == "Blend") gradient.SetMode(Gradient::Mode::Blend);
    else if (mode == "Fixed") gradient.SetMode(Gradient::Mode::Fixed);
    else context.Fail("a gradient's mode is Blend or Fixed, got '" + mode + "'");
  }
  if (value.contains("colorKeys")) {
    auto at = context.At("colorKeys");
    const Json& keys = value["colorKeys"];
    context.RequireArray(keys);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      // With both scopes open, a bad colour in the second key is reported at colorKeys/1/color.
      auto atKey = context.At(i);
      context.RequireObject(keys[i]);
      RefuseOtherKeys(keys[i], {"color", "time"}, "a colour key", context);
      GradientColorKey key;
      if (keys[i].contains("color")) {
        auto atColor = context.At("color");
        key.color = FieldCodec<Color>::Decode(keys[i]["color"], context);
      }
      // The colour's scope has closed by now, so a bad time is reported at colorKeys/1/time.
      key.time = DecodeTime(keys[i], context);
      colorKeys.push_back(key);
    }
  }
  if (value.contains("alphaKeys")) {
    auto at = context.At("alphaKeys");
    const Json& keys = value["alphaKeys"];
    context.RequireArray(keys);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      auto atKey = context.At(i);
      context.RequireObject(keys[i]);
      RefuseOtherKeys(keys[i], {"alpha", "time"}, "an alpha key", context);
      GradientAlphaKey key;
      if (keys[i].contains("alpha")) {
        auto atAlpha = context.At("alpha");
        key.alpha = static_cast<float>(context.RequireNumber(keys[i]["alpha"]));
        if (!(key.alpha >= 0 && key.alpha <= 1)) context.Fail("an alpha is from 0 to 1, got " + keys[i]["alpha"].dump());
      }
      key.time = DecodeTime(keys[i], context);
      alphaKeys.push_back(key);
    }
  }
  // Every time was checked above, so the gradient takes the keys as they are.
  gradient.SetKeys(std::move(colorKeys), std::move(alphaKeys));
  return gradient;
}

Json FieldCodec<Gradient>::Encode(const Gradient& value, const ComponentRegistry& registry) {
  Json colorKeys = Json::array();
  // Colours are written as four numbers, even those that were read from "#RRGGBB" text.
  for (const GradientColorKey& key : value.ColorKeys())
    colorKeys.push_back({{"color", FieldCodec<Color>::Encode(key.color, registry)}, {"time", key.time}});
  Json alphaKeys = Json::array();
  for (const GradientAlphaKey& key : value.AlphaKeys()) alphaKeys.push_back({{"alpha", key.alpha}, {"time", key.time}});
  return {{"mode", value.GetMode() == Gradient::Mode::Fixed ? "Fixed" : "Blend"},
          {"colorKeys", std::move(colorKeys)},
          {"alphaKeys", std::move(alphaKeys)}};
}

}  // namespace engine
