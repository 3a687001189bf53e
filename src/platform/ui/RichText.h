#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"

namespace engine {

// A stretch of text drawn in one colour; no colour means the element's own colour.
struct TextRun {
  std::string text;
  std::optional<Color> color;
  bool operator==(const TextRun&) const = default;
};

// Reads the colour markup of rich text: <color=#RRGGBB> or <color=#RRGGBBAA> starts a colour,
// </color> ends the innermost one; colours nest. Anything that is not a well-formed tag (a bad
// hex value, a missing '>', a closing tag with no open colour) stays in the text as written,
// so a typo shows on screen instead of swallowing words. A colour left open runs to the end.
class RichText {
 public:
  // The text cut into runs, neighbours of the same colour merged; empty text gives no runs.
  static std::vector<TextRun> Parse(std::string_view markup);
  // The same into `runs`, reusing its storage: the list and the texts of the runs it keeps, so
  // a text of the same shape as the last (a counter, a level) allocates nothing.
  static void Parse(std::string_view markup, std::vector<TextRun>& runs);
  // The text as shown, with the well-formed colour tags removed.
  static std::string Strip(std::string_view markup);

 private:
  // Length of a well-formed opening tag at the start of `text` (0 if none), and its colour.
  static std::size_t MatchOpeningTag(std::string_view text, Color& color);
  static std::size_t MatchClosingTag(std::string_view text);
};

}  // namespace engine
