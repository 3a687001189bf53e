/*
 * Checks the function that turns text into an ordered JSON document: what it refuses, with which
 * pointer and message, and what it must pass on unchanged. Failing cases expect a LoadError and
 * look at its pointer and message separately. Good documents are mostly compared through dump,
 * which shows member order and number values together. Generated text drives the nesting limit and
 * the size of an object to their extremes.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/registry/JsonText.h"
#include "platform/registry/LoadError.h"

namespace {

// Joins the copies without a separator, so Repeat("/0", 256) is a pointer 256 levels deep; a count
// of zero or less gives an empty string.
std::string Repeat(const std::string& piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

struct BadText {
  const char* what;
  std::string text;
  std::string pointer;
  std::string message;
};

// What nlohmann would throw without a place (1e400), keep quietly (a key given twice) or walk
// into a stack overflow later (deep nesting) is one LoadError with the pointer of the value.
TEST(JsonText, NumbersOutOfRangeDuplicateKeysAndDeepNestingAreErrorsWithTheirPointer) {
  // In [[1, [2]], {"k": 1e400}] two arrays have closed before the bad number, so the path must
  // have been wound back to give /1/k. A pointer writes ~ as ~0 and / as ~1, which turns the key
  // x~/y into x~0~1y. With 257 arrays the first 256 are allowed, and the one too many sits at
  // index 0 of each array around it: /0 repeated 256 times.
  const BadText cases[] = {
      {"number too large", R"({"a": [1, 2, 1e400]})", "/a/2", "the number 1e400 is out of range"},
      {"number too small", R"({"a": {"b": -1e999}})", "/a/b", "the number -1e999 is out of range"},
      {"after a finished container", R"([[1, [2]], {"k": 1e400}])", "/1/k", "the number 1e400 is out of range"},
      {"escaped key", R"({"x~/y": 1e400})", "/x~0~1y", "the number 1e400 is out of range"},
      {"key given twice", R"({"a": {"b": 1, "c": 2, "b": 3}})", "/a/b", R"(the key "b" is given twice in this object)"},
      {"key twice with object values", R"([{"o": {}, "o": {}}])", "/0/o", R"(the key "o" is given twice in this object)"},
      {"257 arrays", Repeat("[", 257) + Repeat("]", 257), Repeat("/0", 256),
       "the document nests deeper than 256 arrays and objects"},
      {"100000 objects", Repeat(R"({"a": )", 100000) + "1" + Repeat("}", 100000), Repeat("/a", 256),
       "the document nests deeper than 256 arrays and objects"},
  };
  for (const BadText& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      engine::ParseJsonText(c.text);
      // Reached only if nothing was thrown; without it a case that parses would pass unnoticed.
      ADD_FAILURE() << "parsed";
    } catch (const engine::LoadError& error) {
      EXPECT_EQ(error.Pointer(), c.pointer);
      EXPECT_EQ(error.Message(), c.message);
    }
  }
}

TEST(JsonText, GoodDocumentsReadAsWrittenUpToTheDepthLimit) {
  // "z" ahead of "a" shows that members are not sorted. 18446744073709551615 is the largest
  // unsigned 64-bit value and would lose digits as a double; 1e308 is still within a double's
  // range.
  const engine::Json document = engine::ParseJsonText(
      R"({"z": 1, "a": [true, null, -3, 18446744073709551615, 2.5, "s", {"k": [[]]}], "m": {"b": {}, "a": 1e308}})");
  EXPECT_EQ(document.dump(),
            R"({"z":1,"a":[true,null,-3,18446744073709551615,2.5,"s",{"k":[[]]}],"m":{"b":{},"a":1e+308}})")
      << "members keep file order, every kind of value arrives";
  EXPECT_TRUE(engine::ParseJsonText(R"({"a": 1, "b": {"a": 2}})")["b"]["a"] == 2) << "the same key in another object";
  // The limit is inclusive, and the number inside does not count as a level.
  const engine::Json deepest = engine::ParseJsonText(Repeat("[", 256) + "7" + Repeat("]", 256));
  EXPECT_EQ(deepest.dump(), Repeat("[", 256) + "7" + Repeat("]", 256));
  EXPECT_EQ(engine::ParseJsonText("42"), 42);
}

// A settings file far under the size limit can hold a hundred thousand keys in one object:
// they all arrive in file order, and a key repeated at the very end is still found.
TEST(JsonText, AnObjectOfAHundredThousandKeysKeepsItsOrderAndItsDuplicateCheck) {
  std::string text = "{";
  // Each entry ends with a comma and a space, so `text` stays open: the good document cuts those
  // two characters off and closes the brace, the bad one appends another key.
  for (int i = 0; i < 100000; ++i) text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
  const engine::Json document = engine::ParseJsonText(text.substr(0, text.size() - 2) + "}");
  ASSERT_EQ(document.size(), 100000u);
  EXPECT_EQ(document.begin().key(), "k0");
  EXPECT_EQ((--document.end()).key(), "k99999");
  EXPECT_EQ(document["k54321"], 54321);
  try {
    // The repeated key is the very first one, 100000 entries back.
    engine::ParseJsonText(text + "\"k0\": 0}");
    ADD_FAILURE() << "parsed";
  } catch (const engine::LoadError& error) {
    EXPECT_EQ(error.Pointer(), "/k0");
    EXPECT_EQ(error.Message(), R"(the key "k0" is given twice in this object)");
  }
}

TEST(JsonText, SyntaxErrorsStillSayLineAndColumn) {
  try {
    engine::ParseJsonText("{\"a\": [1,\n 2,, 3]}");
    ADD_FAILURE() << "parsed";
  } catch (const engine::LoadError& error) {
    // Broken text has no value to point at, so the place is in the message alone; what follows the
    // prefix is left unchecked.
    EXPECT_EQ(error.Pointer(), "");
    EXPECT_TRUE(error.Message().starts_with("malformed JSON at line 2, column 4: ")) << error.Message();
  }
}

}  // namespace
