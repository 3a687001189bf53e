/*
 * Decodes a JSON object into a list of field values, and writes that list onto a real object in a
 * separate Apply step. A decode that throws therefore leaves the target object untouched.
 */
#include "platform/registry/PlainType.h"

#include <algorithm>
#include <utility>

#include "platform/registry/ApplyContext.h"
#include "platform/registry/DecodeContext.h"

namespace engine {

PlainType::PlainType(std::string name, std::type_index type, Factory factory)
    : name_(std::move(name)), type_(type), factory_(std::move(factory)) {}

const PlainFieldDescriptor* PlainType::FindField(std::string_view name) const {
  for (const auto& field : fields_)
    if (field->Name() == name) return field.get();
  return nullptr;
}

DecodedPlainFields PlainType::Decode(const Json& object, DecodeContext& context,
                                     std::initializer_list<std::string_view> skip, bool ignoreUnknown) const {
  context.RequireObject(object);
  DecodedPlainFields decoded;
  for (const auto& [key, value] : object.items()) {
    // Skipping comes before the lookup, so a skipped key is not decoded even when a field has that
    // name.
    if (std::find(skip.begin(), skip.end(), key) != skip.end()) continue;
    auto at = context.At(key);
    const PlainFieldDescriptor* field = FindField(key);
    if (!field) {
      if (ignoreUnknown) continue;
      // The code below dereferences `field`, so this relies on Fail throwing rather than
      // returning.
      context.Fail(name_ + " has no field '" + key + "'");
    }
    decoded.push_back(field->Decode(value, context));
  }
  return decoded;
}

void PlainType::Apply(const DecodedPlainFields& fields, void* object) { Apply(fields, object, ApplyContext{}); }

void PlainType::Apply(const DecodedPlainFields& fields, void* object, const ApplyContext& context) {
  // Fields are written in the order Decode visited them, not in registration order.
  for (const auto& field : fields) field->Apply(object, context);
}

Json PlainType::Encode(const void* object, const ComponentRegistry& registry) const {
  Json encoded = Json::object();
  for (const auto& field : fields_) encoded[field->Name()] = field->Encode(object, registry);
  return encoded;
}

}  // namespace engine
