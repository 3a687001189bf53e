/*
 * Loads and parses a folder of JSON files once, then turns out randomly damaged copies one at a
 * time. A draw picks a file and a kind of damage, lists the nodes of a fresh copy of its tree, and
 * lets one mutator change it. Changes a JSON tree cannot hold go in as a mark, which is swapped
 * for raw text once the tree is written out. All choices come from one seeded generator, so the
 * sequence depends on the order of the calls as well as on the seed.
 */
#include "app/AssetMutator.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace content_testing {

namespace {

constexpr const char* kRawMark = "@@raw@@";
constexpr const char* kDuplicateMark = "@@duplicate@@";

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as empty
// text, which the constructor's parse then rejects by throwing.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces the first match only, and leaves the text as it is when there is none.
void ReplaceOnce(std::string& text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
}

std::string Repeat(const std::string& piece, std::size_t count) {
  std::string out;
  out.reserve(piece.size() * count);
  for (std::size_t i = 0; i < count; ++i) out += piece;
  return out;
}

}  // namespace

AssetMutator::AssetMutator(const std::filesystem::path& assets, std::uint64_t seed) : random_(seed) {
  std::vector<std::filesystem::path> files{"build.json"};
  for (const char* folder : {"scenes", "templates", "settings"})
    for (const auto& entry : std::filesystem::directory_iterator(assets / folder))
      if (entry.path().extension() == ".json") files.push_back(std::filesystem::relative(entry.path(), assets));
  // Directory order is unspecified, and sources are picked by index, so without the sort one seed
  // could give different mutants on different machines.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    Source source{file.generic_string(), ReadFile(assets / file), {}};
    source.document = Json::parse(source.text);
    sources_.push_back(std::move(source));
  }
}

std::vector<std::string> AssetMutator::Files() const {
  std::vector<std::string> files;
  for (const Source& source : sources_) files.push_back(source.file);
  return files;
}

// Both bounds are inclusive, giving 0 to count - 1. The count must be at least 1, since 0 - 1
// wraps round to the largest value.
std::size_t AssetMutator::Pick(std::size_t count) {
  return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
}

// Lists a value before its children, so the document is at index 0: {"a": [1, 2]} gives the
// document, the array, 1 and 2. The nodes point into the tree, so adding or erasing a member can
// leave them dangling.
void AssetMutator::Collect(Json& value, Json* parent, const std::string& key, std::vector<Node>& nodes) {
  nodes.push_back({&value, parent, key});
  if (value.is_object())
    for (auto& [member, child] : value.items()) Collect(child, &value, member, nodes);
  else if (value.is_array())
    for (auto& child : value) Collect(child, &value, "", nodes);
}

AssetMutator::Mutant AssetMutator::Next() {
  for (;;) {
    const Source& source = sources_[Pick(sources_.size())];
    Mutant mutant{source.file, {}, {}};
    const std::size_t kind = Pick(10);
    // The length is at most one byte short of the full text, so something is always lost. This
    // cuts the text as read, not a rewritten tree.
    if (kind == 9) {  // cut short
      const std::size_t length = Pick(source.text.size());
      mutant.text = source.text.substr(0, length);
      mutant.description = "cut to " + std::to_string(length) + " bytes";
      return mutant;
    }
    // Working on a copy keeps one mutant's damage out of the next.
    Json document = source.document;
    std::vector<Node> nodes;
    Collect(document, nullptr, "", nodes);
    Substitutions substitutions;
    std::string what;
    bool made = false;
    switch (kind) {
      case 0: case 1: case 2: made = ExtremeNumber(nodes, substitutions, what); break;
      case 3: made = DeleteKey(nodes, what); break;
      case 4: made = DuplicateKey(nodes, substitutions, what); break;
      case 5: made = Deepen(nodes, substitutions, what); break;
      case 6: made = ChangeType(nodes, what); break;
      case 7: made = SwapString(nodes, what); break;
      default: made = CopyOver(nodes, what); break;
    }
    // The file had no place for this change, so both the file and the kind are drawn again.
    if (!made) continue;
    mutant.text = document.dump(1);
    for (const auto& [from, to] : substitutions) ReplaceOnce(mutant.text, from, to);
    mutant.description = what;
    return mutant;
  }
}

bool AssetMutator::ExtremeNumber(std::vector<Node>& nodes, Substitutions& substitutions, std::string& what) {
  std::vector<Node*> numbers;
  for (Node& node : nodes)
    if (node.value->is_number()) numbers.push_back(&node);
  if (numbers.empty()) return false;
  static const std::vector<std::string> kValues = {
      "1e400", "-1e400", "1e308", "-1e308", "1e30", "-1e30", "1e-30", "-1e-30", "0", "-0.0", "-1", "-0.5",
      "2147483647", "-2147483648", "4294967296", "9223372036854775807", "18446744073709551616", "100000", "1e9", "3.5"};
  Node& node = *numbers[Pick(numbers.size())];
  const std::string& raw = PickOf(kValues);
  what = "number " + node.value->dump() + " -> " + raw;
  *node.value = kRawMark;
  // The mark is searched for with its quotes, so "@@raw@@" becomes a bare 1e400 and not a string.
  substitutions.emplace_back(Json(kRawMark).dump(), raw);
  return true;
}

bool AssetMutator::DeleteKey(std::vector<Node>& nodes, std::string& what) {
  std::vector<Node*> members;
  for (Node& node : nodes)
    if (node.parent && node.parent->is_object()) members.push_back(&node);
  if (members.empty()) return false;
  Node& node = *members[Pick(members.size())];
  // Described before the erase, after which the node's value pointer is no longer valid.
  what = "deleted \"" + node.key + "\"";
  node.parent->erase(node.key);
  return true;
}

bool AssetMutator::DuplicateKey(std::vector<Node>& nodes, Substitutions& substitutions, std::string& what) {
  std::vector<Node*> members;
  for (Node& node : nodes)
    if (node.parent && node.parent->is_object()) members.push_back(&node);
  if (members.empty()) return false;
  Node& node = *members[Pick(members.size())];
  // The same key again, with its own value or with the value of another node.
  const Json value = Pick(2) == 0 ? *node.value : *nodes[Pick(nodes.size())].value;
  (*node.parent)[kDuplicateMark] = value;
  // An object keeps one value per key, so the second is stored under the mark and renamed in the
  // text: {"a": 1, "@@duplicate@@": 1} becomes {"a": 1, "a": 1}.
  substitutions.emplace_back(Json(kDuplicateMark).dump(), Json(node.key).dump());
  what = "key \"" + node.key + "\" given twice";
  return true;
}

// The nesting is built as text, so the tree itself never gets that deep. At depth 40 the number 7
// becomes 40 opening brackets, 7 and 40 closing ones.
bool AssetMutator::Deepen(std::vector<Node>& nodes, Substitutions& substitutions, std::string& what) {
  static const std::size_t kDepths[] = {40, 300, 10000};
  Node& node = nodes[Pick(nodes.size())];
  const std::size_t depth = kDepths[Pick(3)];
  std::string raw;
  if (node.value->is_object() && node.parent && node.parent->is_array()) {
    // An object in a list of objects: nested as each other's only child.
    raw = Repeat(R"({"children": [)", depth) + node.value->dump() + Repeat("]}", depth);
    what = "object nested " + std::to_string(depth) + " children deep";
  } else {
    raw = Repeat("[", depth) + node.value->dump() + Repeat("]", depth);
    what = "value " + node.value->dump().substr(0, 40) + " in " + std::to_string(depth) + " arrays";
  }
  *node.value = kRawMark;
  substitutions.emplace_back(Json(kRawMark).dump(), raw);
  return true;
}

bool AssetMutator::ChangeType(std::vector<Node>& nodes, std::string& what) {
  static const std::vector<Json> kValues = {Json(""),         Json("x"),          Json(0),          Json(true),
                                            Json(nullptr),    Json::array(),      Json::object(),   Json({1, 2, 3}),
                                            Json({{"a", 1}}), Json({0.5, -0.5}), Json(-7)};
  Node& node = nodes[Pick(nodes.size())];
  const Json& replacement = PickOf(kValues);
  // Numbers have separate signed, unsigned and floating types here, so a parsed 5, which is
  // unsigned, can still be replaced by the signed 0.
  if (replacement.type() == node.value->type()) return false;
  what = "value " + node.value->dump().substr(0, 40) + " -> " + replacement.dump();
  *node.value = replacement;
  return true;
}

bool AssetMutator::SwapString(std::vector<Node>& nodes, std::string& what) {
  std::vector<Node*> strings;
  for (Node& node : nodes)
    if (node.value->is_string()) strings.push_back(&node);
  if (strings.size() < 2) return false;
  Node& node = *strings[Pick(strings.size())];
  // Only the first string changes; the one it is copied from keeps its text.
  const Json other = *strings[Pick(strings.size())]->value;
  what = "string " + node.value->dump() + " -> " + other.dump();
  *node.value = other;
  return true;
}

bool AssetMutator::CopyOver(std::vector<Node>& nodes, std::string& what) {
  if (nodes.size() < 2) return false;
  // Skips index 0, so the document itself is never overwritten, though it may be the value copied
  // in.
  Node& node = nodes[1 + Pick(nodes.size() - 1)];
  // Copied first because the source may lie inside the node about to be overwritten, or contain
  // it.
  const Json other = *nodes[Pick(nodes.size())].value;
  what = "value " + node.value->dump().substr(0, 40) + " -> copy of " + other.dump().substr(0, 40);
  *node.value = other;
  return true;
}

}  // namespace content_testing
