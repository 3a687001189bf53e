#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/registry/Json.h"

namespace engine {

// Builds a Json document from the parser's events (nlohmann's SAX interface) with the checks a
// file from outside needs before any code walks it:
//   - nesting deeper than kMaxDepth arrays and objects is refused while parsing, so that
//     nothing recursive (copying, dumping, decoding "children") can run out of stack later;
//   - a key given twice in one object is an error rather than the last one winning;
//   - a number too large for a double (1e400) is an error rather than an exception that
//     names nothing.
// Each of these throws a LoadError with the JSON pointer of the value at fault. Syntax errors
// are left to the caller (ParseJsonText), which says where they are by line and column.
class JsonDocumentBuilder {
 public:
  // Well above any real scene (the game's own files nest about a dozen levels).
  static constexpr std::size_t kMaxDepth = 256;

  // The finished document; valid once the parse has succeeded.
  Json& Document() { return root_; }

  // The parser's events.
  bool null();
  bool boolean(bool value);
  bool number_integer(std::int64_t value);
  bool number_unsigned(std::uint64_t value);
  bool number_float(double value, const std::string& text);
  bool string(std::string& value);
  bool binary(Json::binary_t& value);
  bool start_object(std::size_t elements);
  bool key(std::string& key);
  bool end_object();
  bool start_array(std::size_t elements);
  bool end_array();
  // Throws: a LoadError for a number out of range, the parser's own error otherwise (for the
  // caller to turn into a message with a line and column).
  template <class Exception>
  bool parse_error(std::size_t, const std::string& lastToken, const Exception& error) {
    if (error.id == kNumberOverflow) Fail("the number " + lastToken + " is out of range");
    throw error;
  }

 private:
  // One open array or object; `count` is the index of the element being read (arrays), `key`
  // the member being read (objects).
  struct Level {
    bool object = false;
    std::size_t count = 0;
    std::string key;
    std::unordered_set<std::string> keys;
  };

  // nlohmann's id for "number overflow parsing '...'".
  static constexpr int kNumberOverflow = 406;

  Json* Put(Json value);
  bool Scalar(Json value);
  bool Open(Json value);
  bool Close();
  void Done();
  std::string Pointer() const;
  [[noreturn]] void Fail(const std::string& message) const;

  Json root_;
  std::vector<Json*> open_;    // the open containers, innermost last
  std::vector<Level> levels_;  // the same, as positions for pointers
  Json* member_ = nullptr;     // the member an object's next value goes into
};

}  // namespace engine
