#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/registry/FieldCodec.h"
#include "platform/registry/FieldDescriptor.h"
// Codecs of engine types that do not know the registry, so that every field sees them.
#include "platform/registry/GradientCodec.h"

namespace engine {

// How a field reaches into its Owner: a data member, a setter, or a getter and a setter. Value
// is the field's kind; Readable says whether the field can be written back to JSON.
template <class Owner, class T>
struct MemberAccess {
  using Value = T;
  static constexpr bool kReadable = true;
  T Owner::*member;

  void Apply(Owner& owner, const typename FieldCodec<T>::Decoded& decoded, const ApplyContext& context) const {
    ApplyDecoded(owner.*member, decoded, context);
  }
  const T& Read(const Owner& owner) const { return owner.*member; }
};

template <class Owner, class T, class Setter>
struct SetterAccess {
  using Value = T;
  static constexpr bool kReadable = false;
  Setter setter;

  void Apply(Owner& owner, const typename FieldCodec<T>::Decoded& decoded, const ApplyContext& context) const {
    (owner.*setter)(FieldCodec<T>::Resolve(decoded, context));
  }
};

// A setter written as a function of the owner and the value (a lambda), for members that take
// their value in another shape.
template <class Owner, class T, class Function>
struct FunctionAccess {
  using Value = T;
  static constexpr bool kReadable = false;
  Function setter;

  void Apply(Owner& owner, const typename FieldCodec<T>::Decoded& decoded, const ApplyContext& context) const {
    setter(owner, FieldCodec<T>::Resolve(decoded, context));
  }
};

template <class Owner, class T, class Getter, class Setter>
struct PropertyAccess {
  using Value = T;
  static constexpr bool kReadable = true;
  Getter getter;
  Setter setter;

  void Apply(Owner& owner, const typename FieldCodec<T>::Decoded& decoded, const ApplyContext& context) const {
    (owner.*setter)(FieldCodec<T>::Resolve(decoded, context));
  }
  T Read(const Owner& owner) const { return (owner.*getter)(); }
};

// The decoded value of one field, applied through the field's access.
template <class Subject, class Owner, class Access>
class AccessDecodedField final : public DecodedField<Subject> {
 public:
  using Decoded = typename FieldCodec<typename Access::Value>::Decoded;
  AccessDecodedField(const Access& access, Decoded value) : access_(&access), value_(std::move(value)) {}
  void Write(Subject* object, const ApplyContext& context) const override {
    access_->Apply(*static_cast<Owner*>(object), value_, context);
  }

 private:
  const Access* access_;  // owned by the field descriptor, which the registry keeps
  Decoded value_;
};

// A field of a component type.
template <class Owner, class Access>
class ComponentField final : public FieldDescriptor<Component> {
 public:
  ComponentField(std::string name, Access access) : FieldDescriptor(std::move(name)), access_(std::move(access)) {}
  std::unique_ptr<DecodedField<Component>> DecodeValue(const Json& value, DecodeContext& context) const override {
    using Codec = FieldCodec<typename Access::Value>;
    return std::make_unique<AccessDecodedField<Component, Owner, Access>>(access_, Codec::Decode(value, context));
  }

 private:
  Access access_;
};

// A field of a plain type; plain fields are always readable, so they can be saved.
template <class Owner, class Access>
class PlainField final : public PlainFieldDescriptor {
  static_assert(Access::kReadable, "a plain object's field needs a getter to be saved");
  static_assert(FieldCodec<typename Access::Value>::kPlainAllowed,
                "plain objects (settings, saves) live outside the scene: they cannot hold references to scene "
                "objects or listener lists");

 public:
  PlainField(std::string name, Access access) : PlainFieldDescriptor(std::move(name)), access_(std::move(access)) {}
  std::unique_ptr<DecodedField<void>> DecodeValue(const Json& value, DecodeContext& context) const override {
    using Codec = FieldCodec<typename Access::Value>;
    return std::make_unique<AccessDecodedField<void, Owner, Access>>(access_, Codec::Decode(value, context));
  }
  Json Encode(const void* object, const ComponentRegistry& registry) const override {
    return FieldCodec<typename Access::Value>::Encode(access_.Read(*static_cast<const Owner*>(object)), registry);
  }

 private:
  Access access_;
};

// A field of a plain record that refers into the scene (see PlainTypeBuilder::SceneReference).
// It is decoded like any reference, so outside a scene or template it fails the load; a record
// that holds one cannot be written back, so encoding it is refused.
template <class Owner, class Access>
class PlainSceneReferenceField final : public PlainFieldDescriptor {
  static_assert(!FieldCodec<typename Access::Value>::kPlainAllowed,
                "SceneReference is for references into the scene: use Field for plain kinds");

 public:
  PlainSceneReferenceField(std::string name, Access access)
      : PlainFieldDescriptor(std::move(name)), access_(std::move(access)) {}
  std::unique_ptr<DecodedField<void>> DecodeValue(const Json& value, DecodeContext& context) const override {
    using Codec = FieldCodec<typename Access::Value>;
    return std::make_unique<AccessDecodedField<void, Owner, Access>>(access_, Codec::Decode(value, context));
  }
  Json Encode(const void*, const ComponentRegistry&) const override {
    throw std::logic_error("the field '" + Name() +
                           "' refers to a scene object: a record holding it cannot be written to a file");
  }

 private:
  Access access_;
};

}  // namespace engine
