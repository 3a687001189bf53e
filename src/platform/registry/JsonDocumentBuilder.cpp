#include "platform/registry/JsonDocumentBuilder.h"

#include <utility>

#include "platform/registry/JsonPath.h"
#include "platform/registry/LoadError.h"

namespace engine {

std::string JsonDocumentBuilder::Pointer() const {
  std::string pointer;
  for (const Level& level : levels_) {
    pointer += '/';
    pointer += level.object ? JsonPath::Escape(level.key) : std::to_string(level.count);
  }
  return pointer;
}

void JsonDocumentBuilder::Fail(const std::string& message) const { throw LoadError(Pointer(), message); }

// Places a value where the parser is and returns it. The containers it goes into do not grow
// while it is open, so the returned address stays valid until it is closed.
Json* JsonDocumentBuilder::Put(Json value) {
  if (open_.empty()) {
    root_ = std::move(value);
    return &root_;
  }
  Json& container = *open_.back();
  if (container.is_array()) {
    container.push_back(std::move(value));
    return &container.back();
  }
  *member_ = std::move(value);
  return member_;
}

// One value of the innermost array is complete: the next one has the next index.
void JsonDocumentBuilder::Done() {
  if (!levels_.empty() && !levels_.back().object) ++levels_.back().count;
}

bool JsonDocumentBuilder::Scalar(Json value) {
  Put(std::move(value));
  Done();
  return true;
}

bool JsonDocumentBuilder::Open(Json value) {
  if (levels_.size() >= kMaxDepth)
    Fail("the document nests deeper than " + std::to_string(kMaxDepth) + " arrays and objects");
  const bool object = value.is_object();
  open_.push_back(Put(std::move(value)));
  levels_.push_back(Level{object, 0, {}, {}});
  return true;
}

bool JsonDocumentBuilder::Close() {
  open_.pop_back();
  levels_.pop_back();
  Done();
  return true;
}

bool JsonDocumentBuilder::null() { return Scalar(Json()); }
bool JsonDocumentBuilder::boolean(bool value) { return Scalar(Json(value)); }
bool JsonDocumentBuilder::number_integer(std::int64_t value) { return Scalar(Json(value)); }
bool JsonDocumentBuilder::number_unsigned(std::uint64_t value) { return Scalar(Json(value)); }
bool JsonDocumentBuilder::number_float(double value, const std::string&) { return Scalar(Json(value)); }
bool JsonDocumentBuilder::string(std::string& value) { return Scalar(Json(std::move(value))); }
bool JsonDocumentBuilder::binary(Json::binary_t& value) { return Scalar(Json(std::move(value))); }

bool JsonDocumentBuilder::start_object(std::size_t) { return Open(Json::object()); }
bool JsonDocumentBuilder::end_object() { return Close(); }
bool JsonDocumentBuilder::start_array(std::size_t) { return Open(Json::array()); }
bool JsonDocumentBuilder::end_array() { return Close(); }

bool JsonDocumentBuilder::key(std::string& key) {
  Level& level = levels_.back();
  level.key = key;
  if (!level.keys.insert(key).second) Fail("the key \"" + key + "\" is given twice in this object");
  // The key is new (checked above), so it is appended without the ordered object's own lookup,
  // which walks every key before it: an object of many keys would cost the square of their number.
  Json::object_t& object = open_.back()->get_ref<Json::object_t&>();
  object.emplace_back(key, Json());
  member_ = &object.back().second;
  return true;
}

}  // namespace engine
