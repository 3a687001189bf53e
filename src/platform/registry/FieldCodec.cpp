/*
 * Decodes vectors and colours from JSON. Number arrays go through one shared reader that checks
 * the length and fills a float buffer, whose preset values stand in for components the file leaves
 * out.
 */
#include "platform/registry/FieldCodec.h"

#include <cctype>
#include <optional>
#include <string>

namespace engine {

namespace {

// The numbers of a JSON array of `minSize` to `maxSize` numbers (checked), into `out`.
std::size_t ReadNumbers(const Json& value, DecodeContext& context, std::size_t minSize, std::size_t maxSize,
                        std::string_view expected, float* out) {
  // The array test is needed beside the size test because an object with two members also has size
  // 2. Failing here also keeps the loop within `out`, which must have room for maxSize floats.
  if (!value.is_array() || value.size() < minSize || value.size() > maxSize) context.FailExpected(expected, value);
  for (std::size_t i = 0; i < value.size(); ++i) {
    auto at = context.At(i);
    out[i] = context.RequireFloat(value[i]);
  }
  return value.size();
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // tolower is undefined for a negative char, which a non-ASCII byte can be, hence the cast to
  // unsigned char.
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return -1;
}

std::optional<Color> ParseHexColor(std::string_view text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  float channels[4] = {1, 1, 1, 1};
  // Takes two digits per channel after the '#': 7 characters give three rounds and leave alpha at
  // 1, 9 give four. "#FF8000" becomes 1, 128/255 (about 0.502), 0, 1.
  for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    const int high = HexDigit(text[1 + i * 2]);
    const int low = HexDigit(text[2 + i * 2]);
    if (high < 0 || low < 0) return std::nullopt;
    channels[i] = static_cast<float>(high * 16 + low) / 255.f;
  }
  return Color(channels[0], channels[1], channels[2], channels[3]);
}

}  // namespace

Vector2 FieldCodec<Vector2>::Decode(const Json& value, DecodeContext& context) {
  float xy[2] = {};
  ReadNumbers(value, context, 2, 2, "an array of 2 numbers", xy);
  return {xy[0], xy[1]};
}

Vector3 FieldCodec<Vector3>::Decode(const Json& value, DecodeContext& context) {
  // With two numbers, z keeps its initial 0.
  float xyz[3] = {};
  ReadNumbers(value, context, 2, 3, "an array of 2 or 3 numbers", xyz);
  return {xyz[0], xyz[1], xyz[2]};
}

Color FieldCodec<Color>::Decode(const Json& value, DecodeContext& context) {
  constexpr std::string_view kExpected = "a colour (\"#RRGGBB\", \"#RRGGBBAA\" or an array of 3 or 4 numbers)";
  if (value.is_string()) {
    const auto color = ParseHexColor(value.get_ref<const std::string&>());
    if (!color) context.Fail("expected " + std::string(kExpected) + ", got \"" + value.get<std::string>() + "\"");
    return *color;
  }
  float rgba[4] = {1, 1, 1, 1};
  ReadNumbers(value, context, 3, 4, kExpected, rgba);
  // Written as "not within range" so that a NaN, which fails every comparison, is refused too.
  // Array components are used as they are, not divided by 255.
  for (std::size_t i = 0; i < value.size(); ++i)
    if (!(rgba[i] >= 0 && rgba[i] <= 1)) {
      // Puts the component's index back on the path, so the error points at the number rather than
      // the whole array.
      auto at = context.At(i);
      context.Fail("a colour component is from 0 to 1, got " + value[i].dump());
    }
  return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

}  // namespace engine
