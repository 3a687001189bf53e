#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/log/LogSource.h"
#include "platform/registry/DecodeContext.h"
#include "platform/registry/Json.h"
#include "platform/registry/NumberRange.h"

namespace engine {

class ComponentRegistry;
struct ApplyContext;

// A field's value as read and checked from a file, waiting to be written into an object. A
// decoded tree holds these, so instantiating a template writes values and never reads JSON.
// Subject is Component for component fields and void for plain objects. Each knows where in
// which file it was read, so that a setter's complaint while it is written names the place.
template <class Subject>
class DecodedField {
 public:
  virtual ~DecodedField() = default;
  void Apply(Subject* object, const ApplyContext& context) const {
    LogSource scope(source_);
    Write(object, context);
  }
  const std::string& Source() const { return source_; }
  void SetSource(std::string source) { source_ = std::move(source); }

 protected:
  virtual void Write(Subject* object, const ApplyContext& context) const = 0;

 private:
  std::string source_;
};

// One named field of a registered type: it decodes a JSON value (checking it completely,
// against its number range if it has one) into a DecodedField for that type.
template <class Subject>
class FieldDescriptor {
 public:
  explicit FieldDescriptor(std::string name) : name_(std::move(name)) {}
  virtual ~FieldDescriptor() = default;
  FieldDescriptor(const FieldDescriptor&) = delete;
  FieldDescriptor& operator=(const FieldDescriptor&) = delete;

  const std::string& Name() const { return name_; }
  const std::optional<NumberRange>& Range() const { return range_; }
  void SetRange(NumberRange range) { range_ = range; }

  std::unique_ptr<DecodedField<Subject>> Decode(const Json& value, DecodeContext& context) const {
    if (range_) range_->Check(value, context);
    auto decoded = DecodeValue(value, context);
    decoded->SetSource(context.Source());
    return decoded;
  }

 protected:
  virtual std::unique_ptr<DecodedField<Subject>> DecodeValue(const Json& value, DecodeContext& context) const = 0;

 private:
  std::string name_;
  std::optional<NumberRange> range_;
};

// A field of a plain object, which can also be written back to JSON (saves, settings).
class PlainFieldDescriptor : public FieldDescriptor<void> {
 public:
  using FieldDescriptor<void>::FieldDescriptor;
  virtual Json Encode(const void* object, const ComponentRegistry& registry) const = 0;
};

}  // namespace engine
