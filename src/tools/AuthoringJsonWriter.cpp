/*
 * Renders a JSON document as text by choosing, object by object, between one line and a broken-up
 * block, and turns floats into numbers that print short. Render writes the outer frame,
 * WriteObject recurses through the children, and Compact supplies the parts that stay on one line.
 * The float helpers serve code that builds values before they enter the document.
 */
#include "tools/AuthoringJsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tools {

using engine::Json;

namespace {
// Leaf objects up to this long stay on one line; so does a parent of leaves up to the larger one.
constexpr std::size_t kLeafLine = 110;
constexpr std::size_t kParentOfLeavesLine = 460;

// A child with an empty children list still counts as a leaf.
bool HasGrandchildren(const Json& node) {
  if (!node.contains("children")) return false;
  for (const Json& child : node["children"])
    if (child.is_object() && child.contains("children") && !child["children"].empty()) return true;
  return false;
}
}  // namespace

// Whole numbers within the range become integers, 2.0f giving 2. Others go through their shortest
// decimal text: 0.6f becomes "0.6", and the double read back from that text prints as 0.6 again.
Json AuthoringJsonWriter::FloatValue(float value) {
  // The range first: a float beyond it (or not a number) has no long long to convert to.
  if (value > -1e9f && value < 1e9f && value == static_cast<float>(static_cast<long long>(value)))
    return static_cast<long long>(value);
  // to_chars adds no terminator and strtod needs one; the shortest form of a float is far below 32
  // characters, so there is room for it.
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  *end = '\0';
  return std::strtod(buffer, nullptr);
}

Json AuthoringJsonWriter::SnappedValue(float value) {
  constexpr double kSteps = 1e5;
  // Worked out in double, which keeps more digits than a float: 0.123456f scales to about 12345.6,
  // rounds to 12346 and ends as 0.12346.
  const double snapped = std::round(static_cast<double>(value) * kSteps) / kSteps;
  return FloatValue(static_cast<float>(snapped == 0 ? 0 : snapped));  // no "-0"
}

Json AuthoringJsonWriter::VectorValue(float x, float y, float z) {
  return Json::array({SnappedValue(x), SnappedValue(y), SnappedValue(z)});
}

std::string AuthoringJsonWriter::Compact(const Json& value) {
  if (value.is_object()) {
    std::string out = "{";
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (!first) out += ", ";
      first = false;
      out += Json(it.key()).dump() + ": " + Compact(it.value());
    }
    return out + "}";
  }
  if (value.is_array()) {
    std::string out = "[";
    for (std::size_t i = 0; i < value.size(); ++i) out += (i ? ", " : "") + Compact(value[i]);
    return out + "]";
  }
  return value.dump();
}

void AuthoringJsonWriter::WriteObject(const Json& node, int depth, bool last, std::string& out) {
  const std::string pad(static_cast<std::size_t>(depth) * 2, ' ');
  const std::string tail = last ? "" : ",";
  const bool hasChildren = node.contains("children") && !node["children"].empty();
  const std::string whole = Compact(node);
  // The length is measured without indent or comma, and the limit itself is out: a leaf of 109
  // characters stays on one line, one of 110 is broken up. An object with grandchildren is broken
  // up however short it is.
  if (!HasGrandchildren(node) && whole.size() < (hasChildren ? kParentOfLeavesLine : kLeafLine)) {
    out += pad + whole + tail + "\n";
    return;
  }
  // The components and children are held back from the head, so they come last and in that order
  // wherever the object had them.
  Json head = Json::object();
  for (auto it = node.begin(); it != node.end(); ++it)
    if (it.key() != "components" && it.key() != "children") head[it.key()] = it.value();
  std::string headText = Compact(head);
  headText.pop_back();  // the closing brace: components and children follow
  const bool hasComponents = node.contains("components") && !node["components"].empty();
  out += pad + headText + (head.empty() ? "" : ",") + "\n";
  if (hasComponents) {
    out += pad + " \"components\": [\n";
    const Json& components = node["components"];
    for (std::size_t i = 0; i < components.size(); ++i)
      out += pad + "   " + Compact(components[i]) + (i + 1 < components.size() ? "," : "") + "\n";
    out += pad + " ]" + (hasChildren ? "," : "") + "\n";
  }
  if (hasChildren) {
    out += pad + " \"children\": [\n";
    const Json& children = node["children"];
    for (std::size_t i = 0; i < children.size(); ++i) WriteObject(children[i], depth + 1, i + 1 == children.size(), out);
    out += pad + " ]\n";
  }
  out += pad + "}" + tail + "\n";
}

std::string AuthoringJsonWriter::Render(const Json& document) {
  std::string out = "{\"objects\": [\n";
  const Json& objects = document.contains("objects") ? document["objects"] : Json::array();
  for (std::size_t i = 0; i < objects.size(); ++i) WriteObject(objects[i], 1, i + 1 == objects.size(), out);
  out += "]";
  // The objects come first in the text; the other top-level keys follow in their own order, one
  // line each.
  for (auto it = document.begin(); it != document.end(); ++it)
    if (it.key() != "objects") out += ",\n" + Json(it.key()).dump() + ": " + Compact(it.value());
  return out + "}\n";
}

}  // namespace tools
