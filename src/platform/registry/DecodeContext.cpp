/*
 * Checks JSON values for field decoders and turns them into C++ values, or throws a LoadError
 * carrying the current path. The Require functions funnel failures through Fail, so a caller that
 * gets a value back can use it without further type checks. Type look-ups are passed on to the
 * registry.
 */
#include "platform/registry/DecodeContext.h"

#include <cmath>
#include <limits>
#include <utility>

#include "platform/registry/ComponentRegistry.h"
#include "platform/registry/LoadError.h"

namespace engine {

DecodeContext::DecodeContext(const ComponentRegistry& registry, AssetResolver* assets, const ObjectSymbols* objects)
    : registry_(&registry), assets_(assets), objects_(objects) {}

std::string DecodeContext::Source() const {
  const std::string pointer = path_.Pointer();
  return file_.empty() ? pointer : file_ + ": " + pointer;
}

// The pointer is read at the moment of the throw, so the path must already stand at the faulty
// value. The file name is not included; Source() is what joins the two.
void DecodeContext::Fail(std::string message) const { throw LoadError(path_.Pointer(), std::move(message)); }

void DecodeContext::FailExpected(std::string_view expected, const Json& got) const {
  Fail("expected " + std::string(expected) + ", got " + std::string(Describe(got)));
}

void DecodeContext::RequireObject(const Json& value) const {
  if (!value.is_object()) FailExpected("an object", value);
}

void DecodeContext::RequireArray(const Json& value) const {
  if (!value.is_array()) FailExpected("an array", value);
}

const std::string& DecodeContext::RequireString(const Json& value) const {
  if (!value.is_string()) FailExpected("a string", value);
  // The reference points into the JSON value itself, so it is good only while that value lives
  // unchanged.
  return value.get_ref<const std::string&>();
}

bool DecodeContext::RequireBool(const Json& value) const {
  if (!value.is_boolean()) FailExpected("a boolean", value);
  return value.get<bool>();
}

double DecodeContext::RequireNumber(const Json& value) const {
  if (!value.is_number()) FailExpected("a number", value);
  return value.get<double>();
}

float DecodeContext::RequireFloat(const Json& value) const {
  const double number = RequireNumber(value);
  // Tested as a double because converting a value beyond the float range is undefined behaviour.
  // fabs covers both signs with one comparison.
  if (std::fabs(number) > std::numeric_limits<float>::max()) Fail("the number " + value.dump() + " does not fit a float");
  return static_cast<float>(number);
}

int DecodeContext::RequireInt(const Json& value) const {
  if (!value.is_number()) FailExpected("an integer", value);
  // A number written with a point or exponent is stored as floating point even when whole, so 3.0
  // and 1e3 are accepted as 3 and 1000, while 3.5 is refused.
  if (value.is_number_float()) {
    const double number = value.get<double>();
    if (std::floor(number) != number) Fail("expected an integer, got " + value.dump());
    // Must come before the cast, which is undefined for a double outside int's range. A double
    // holds both int limits exactly, so the comparison does not round.
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
      Fail("the integer " + value.dump() + " is out of range");
    return static_cast<int>(number);
  }
  // Handled apart from signed numbers because a large unsigned value read as int64 would wrap:
  // 18446744073709551615 would become -1 and pass the range check below.
  if (value.is_number_unsigned()) {
    if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
      Fail("the integer " + value.dump() + " is out of range");
    return static_cast<int>(value.get<std::uint64_t>());
  }
  // The parser stores negative integers as signed, so they arrive here. The upper limit is tested
  // too, since a value built in code can be signed and positive.
  const std::int64_t number = value.get<std::int64_t>();
  if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
    Fail("the integer " + value.dump() + " is out of range");
  return static_cast<int>(number);
}

const ComponentType* DecodeContext::ComponentTypeOf(std::type_index type) const {
  return registry_->FindComponentType(type);
}

const ComponentType* DecodeContext::FindComponentType(std::string_view name) const {
  return registry_->FindComponentType(name);
}

const PlainType* DecodeContext::PlainTypeOf(std::type_index type) const { return registry_->FindPlainType(type); }

const EnumType* DecodeContext::EnumTypeOf(std::type_index type) const { return registry_->FindEnumType(type); }

// The views returned are of string literals, so they stay valid after the value is gone. The three
// number kinds differ only in storage and share one wording.
std::string_view DecodeContext::Describe(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::string: return "a string";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "a number";
    case Json::value_t::binary: return "binary data";
    case Json::value_t::discarded: return "nothing";
  }
  return "an unknown value";
}

}  // namespace engine
