#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/registry/Json.h"

namespace engine {

class ComponentRegistry;
class DecodeContext;
struct ApplyContext;

// A field's value as read and checked from a file, waiting to be written into an object. A
// decoded tree holds these, so instantiating a template writes values and never reads JSON.
// Subject is Component for component fields and void for plain objects.
template <class Subject>
class DecodedField {
 public:
  virtual ~DecodedField() = default;
  virtual void Apply(Subject* object, const ApplyContext& context) const = 0;
};

// One named field of a registered type: it decodes a JSON value (checking it completely) into
// a DecodedField for that type.
template <class Subject>
class FieldDescriptor {
 public:
  explicit FieldDescriptor(std::string name) : name_(std::move(name)) {}
  virtual ~FieldDescriptor() = default;
  FieldDescriptor(const FieldDescriptor&) = delete;
  FieldDescriptor& operator=(const FieldDescriptor&) = delete;

  const std::string& Name() const { return name_; }
  virtual std::unique_ptr<DecodedField<Subject>> Decode(const Json& value, DecodeContext& context) const = 0;

 private:
  std::string name_;
};

// A field of a plain object, which can also be written back to JSON (saves, settings).
class PlainFieldDescriptor : public FieldDescriptor<void> {
 public:
  using FieldDescriptor<void>::FieldDescriptor;
  virtual Json Encode(const void* object, const ComponentRegistry& registry) const = 0;
};

}  // namespace engine
