#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/registry/Json.h"

#include "platform/registry/FieldDescriptor.h"

namespace engine {

class DecodeContext;
struct ApplyContext;

// The decoded fields of one plain object, in file order.
using DecodedPlainFields = std::vector<std::unique_ptr<DecodedField<void>>>;

// A registered plain object type (settings assets, save records, values nested in fields): its
// name, how to make one, and its fields. Plain objects live outside the scene, so their fields
// never refer to scene objects; every field can be written back to JSON.
class PlainType {
 public:
  using Factory = std::function<std::shared_ptr<void>()>;

  PlainType(std::string name, std::type_index type, Factory factory);
  PlainType(const PlainType&) = delete;
  PlainType& operator=(const PlainType&) = delete;

  const std::string& Name() const { return name_; }
  std::type_index Type() const { return type_; }
  std::shared_ptr<void> Create() const { return factory_(); }
  // Registered with RegisterSceneRecord: it may hold scene references, so it only ever lives in
  // a component's field, never in a settings asset or a save.
  bool SceneBound() const { return sceneBound_; }
  const PlainFieldDescriptor* FindField(std::string_view name) const;

  // Decodes every member of a JSON object as a field, except the keys in `skip`. An unknown key
  // is an error unless `ignoreUnknown`. Nothing is written anywhere: Apply does that.
  DecodedPlainFields Decode(const Json& object, DecodeContext& context,
                            std::initializer_list<std::string_view> skip = {}, bool ignoreUnknown = false) const;
  static void Apply(const DecodedPlainFields& fields, void* object);
  // The same inside an instantiation, so that scene references of a record nested in a
  // component's field point at the objects just built.
  static void Apply(const DecodedPlainFields& fields, void* object, const ApplyContext& context);
  // Every field of `object` (a `Type()` object), in registration order.
  Json Encode(const void* object, const ComponentRegistry& registry) const;

 private:
  friend class PlainTypeBuilderCore;

  std::string name_;
  std::type_index type_;
  Factory factory_;
  std::vector<std::unique_ptr<const PlainFieldDescriptor>> fields_;
  bool sceneBound_ = false;
};

}  // namespace engine
