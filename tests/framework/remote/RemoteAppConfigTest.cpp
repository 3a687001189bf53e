#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "framework/remote/RemoteAppConfig.h"

using Core::Remote::RemoteAppConfig;

namespace {

// `inner` wrapped in `levels` arrays, as the member "a" of the settings.
std::string Nested(std::size_t levels, const std::string& inner = "1") {
  return "{\"a\": " + std::string(levels, '[') + inner + std::string(levels, ']') + "}";
}

// Settings text from a server or a cache file: what is read, and what is refused with which words.
TEST(RemoteAppConfigParse, TakesAnObjectOfBoundedDepthAndNamesWhatElseItGot) {
  struct Case {
    std::string text;
    const char* problem;  // empty: read
  };
  const Case cases[] = {
      {"{}", ""},
      {"\xEF\xBB\xBF{\"a\": 1}", ""},  // a byte-order mark before the object
      {R"({"a": 1, "a": 2})", ""},      // a key twice
      {Nested(63), ""},                 // the innermost value at level 64
      {Nested(64), "nests deeper than 64 levels"},
      {Nested(63, "[]"), ""},
      {Nested(63, "{}"), ""},
      {Nested(64, "{}"), "nests deeper than 64 levels"},
      {Nested(200000), "nests deeper than 64 levels"},
      {"", "is not JSON"},
      {"{\"a\": ", "is not JSON"},
      {"{\"a\": 1} trailing", "is not JSON"},
      {"{\"a\": NaN}", "is not JSON"},
      {"{\"a\": 1e400}", "is not JSON"},  // beyond a double
      {"{\"a\": \"\xFF\"}", "is not JSON"},  // not UTF-8
      {"[1, 2]", "is not a JSON object"},
      {"\"text\"", "is not a JSON object"},
      {"null", "is not a JSON object"},
  };
  for (const Case& c : cases) {
    std::string problem = "stale";
    const std::optional<engine::Json> settings = RemoteAppConfig::Parse(c.text, problem);
    const std::string label = c.text.substr(0, 40);
    EXPECT_EQ(problem, c.problem) << label;
    EXPECT_EQ(settings.has_value(), !*c.problem) << label;
    if (settings) {
      EXPECT_TRUE(settings->is_object()) << label;
      // What the diagnostics overlay does with every value.
      for (const std::string& key : RemoteAppConfig(*settings).GetKeys())
        EXPECT_TRUE(RemoteAppConfig(*settings).GetRawText(key)) << label;
    }
  }
}

}  // namespace

namespace {

// Typed reads of values a server may send for any key: each read converts where the meaning is
// plain and gives the caller's default otherwise (int -7, float -7.5, bool true).
TEST(RemoteAppConfigReads, HostileValuesReadAsTheirPlainMeaningOrTheDefault) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::lowest();
  struct Case {
    const char* value;  // JSON text of the member "v"
    int asInt;
    float asFloat;
    bool asBool;
    const char* asString;
  };
  const Case cases[] = {
      {"2.9", 2, 2.9f, true, "2.9"},
      {"-2.9", -2, -2.9f, true, "-2.9"},
      {"1e300", kMax, -7.5f, true, "1e+300"},  // no float holds it
      {"-1e300", kMin, -7.5f, true, "-1e+300"},
      {"3.5e38", kMax, -7.5f, true, "3.5e+38"},
      {"1e-50", 0, 0.f, true, "1e-50"},
      {"18446744073709551615", kMax, 1.8446744e19f, true, "18446744073709551615"},
      {"-9223372036854775808", kMin, -9.223372e18f, true, "-9223372036854775808"},
      {"0", 0, 0.f, false, "0"},
      {"false", 0, 0.f, false, "false"},
      {"\"12\"", 12, 12.f, true, "12"},
      {"\"1e300\"", kMax, -7.5f, true, "1e300"},
      {"\"nan\"", -7, -7.5f, true, "nan"},
      {"\"inf\"", -7, -7.5f, true, "inf"},
      {"\"0x10\"", -7, -7.5f, true, "0x10"},
      {"\" 5\"", -7, -7.5f, true, " 5"},
      {"\"false\"", -7, -7.5f, false, "false"},
      {"\"\"", -7, -7.5f, true, ""},
      {"null", -7, -7.5f, true, "null"},
      {"[1]", -7, -7.5f, true, "[1]"},
      {"{\"x\": 1}", -7, -7.5f, true, "{\"x\":1}"},
  };
  for (const Case& c : cases) {
    std::string problem;
    const std::optional<engine::Json> settings = RemoteAppConfig::Parse(std::string("{\"v\": ") + c.value + "}", problem);
    ASSERT_TRUE(settings) << c.value << ": " << problem;
    const RemoteAppConfig config(*settings);
    EXPECT_EQ(config.GetInt("v", -7), c.asInt) << c.value;
    EXPECT_FLOAT_EQ(config.GetFloat("v", -7.5f), c.asFloat) << c.value;
    EXPECT_EQ(config.GetBool("v", true), c.asBool) << c.value;
    EXPECT_EQ(config.GetString("v", "default"), c.asString) << c.value;
  }
}

}  // namespace
