#include "platform/ui/RichText.h"

#include <cctype>

namespace engine {

namespace {

constexpr std::string_view kOpening = "<color=#";
constexpr std::string_view kClosing = "</color>";

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Two hex digits as a 0..1 channel; false when they are not hex.
bool ReadChannel(std::string_view two, float& channel) {
  const int high = HexDigit(two[0]);
  const int low = HexDigit(two[1]);
  if (high < 0 || low < 0) return false;
  channel = static_cast<float>(high * 16 + low) / 255.0f;
  return true;
}

// Adds text in a colour at the end of the first `used` runs of `runs`, merged into the last one
// when it has the same colour; the runs past `used` are storage from an earlier parse.
void Append(std::vector<TextRun>& runs, std::size_t& used, std::string_view text, const std::optional<Color>& color) {
  if (text.empty()) return;
  if (used > 0 && runs[used - 1].color == color) {
    runs[used - 1].text.append(text);
    return;
  }
  if (used == runs.size()) runs.emplace_back();
  runs[used].text.assign(text);
  runs[used].color = color;
  ++used;
}

}  // namespace

std::size_t RichText::MatchOpeningTag(std::string_view text, Color& color) {
  if (!StartsWithIgnoringCase(text, kOpening)) return 0;
  const std::size_t digitsStart = kOpening.size();
  const std::size_t close = text.find('>', digitsStart);
  if (close == std::string_view::npos) return 0;
  const std::string_view digits = text.substr(digitsStart, close - digitsStart);
  if (digits.size() != 6 && digits.size() != 8) return 0;
  Color read;
  if (!ReadChannel(digits.substr(0, 2), read.r) || !ReadChannel(digits.substr(2, 2), read.g) ||
      !ReadChannel(digits.substr(4, 2), read.b))
    return 0;
  if (digits.size() == 8 && !ReadChannel(digits.substr(6, 2), read.a)) return 0;
  color = read;
  return close + 1;
}

std::size_t RichText::MatchClosingTag(std::string_view text) {
  return StartsWithIgnoringCase(text, kClosing) ? kClosing.size() : 0;
}

std::vector<TextRun> RichText::Parse(std::string_view markup) {
  std::vector<TextRun> runs;
  Parse(markup, runs);
  return runs;
}

void RichText::Parse(std::string_view markup, std::vector<TextRun>& runs) {
  // The colours open at each point, innermost last; kept from parse to parse (per thread), so
  // marked-up text allocates nothing once warm.
  thread_local std::vector<Color> open;
  open.clear();
  std::size_t used = 0;
  std::size_t plainStart = 0;
  auto current = []() -> std::optional<Color> {
    if (open.empty()) return std::nullopt;
    return open.back();
  };
  for (std::size_t i = markup.find('<'); i != std::string_view::npos; i = markup.find('<', i)) {
    const std::string_view rest = markup.substr(i);
    Color color;
    std::size_t tagLength = MatchOpeningTag(rest, color);
    const bool opens = tagLength > 0;
    if (!opens && !open.empty()) tagLength = MatchClosingTag(rest);
    if (tagLength == 0) {  // not a tag: the '<' is text
      ++i;
      continue;
    }
    Append(runs, used, markup.substr(plainStart, i - plainStart), current());
    if (opens) open.push_back(color);
    else open.pop_back();
    i += tagLength;
    plainStart = i;
  }
  Append(runs, used, markup.substr(plainStart), current());
  runs.resize(used);
}

std::string RichText::Strip(std::string_view markup) {
  std::string plain;
  for (const TextRun& run : Parse(markup)) plain += run.text;
  return plain;
}

}  // namespace engine
