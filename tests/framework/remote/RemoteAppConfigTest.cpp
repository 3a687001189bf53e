#include <gtest/gtest.h>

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
