#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/registry/ApplyContext.h"
#include "platform/registry/DecodeContext.h"
#include "platform/registry/EnumType.h"
#include "platform/registry/Json.h"
#include "platform/registry/PlainType.h"

namespace engine {

class EngineObject;

// How one C++ field type is read from and written to JSON. Every codec has:
//   Decoded                         what a checked file value is kept as until it is applied
//                                   (the value itself, or indices for references);
//   Decode(json, context)           checks the value completely and keeps it (fails through the
//                                   context, which knows the JSON path);
//   Resolve(decoded, apply context) the C++ value for this instantiation (references become
//                                   handles to the objects just built) - or Apply(field,
//                                   decoded, context) for fields that are filled rather than
//                                   assigned (listener lists);
//   kPlainAllowed                   false for kinds that point into a scene, which plain objects
//                                   (settings, saves) cannot hold;
//   Encode(value, registry)         the JSON of a value (plain kinds only).
//
// The primary template is the codec of a registered plain struct nested in a field; every other
// kind (numbers, strings, vectors, colours, enums, lists, references...) is a specialisation.
template <class T, class Enable = void>
struct FieldCodec {
  static_assert(std::is_class_v<T> && !std::is_base_of_v<EngineObject, T>,
                "this type is not a field kind: use int, float, bool, std::string, Vector2, Vector3, "
                "Color, Gradient, a registered enum, std::vector or std::optional of a field kind, a "
                "registered plain struct, Ref<...>, TemplateRef, SettingsRef<...> or ListenerList<...>");
  static_assert(std::is_default_constructible_v<T> && std::is_copy_constructible_v<T>,
                "a plain struct held in a field must be default constructible and copyable");

  using Decoded = DecodedPlainFields;
  static constexpr bool kPlainAllowed = true;

  static Decoded Decode(const Json& value, DecodeContext& context) {
    const PlainType* type = context.PlainTypeOf(typeid(T));
    if (!type) context.Fail("the field's type is not a registered plain type");
    return type->Decode(value, context);
  }
  // A record nested in a scene's component resolves its scene references (see
  // PlainTypeBuilder::SceneReference) against the objects being built; elsewhere there are none.
  static T Resolve(const Decoded& decoded, const ApplyContext& context) {
    T value{};
    PlainType::Apply(decoded, &value, context);
    return value;
  }
  static Json Encode(const T& value, const ComponentRegistry& registry);
};

// Writes a decoded value into a field: filled in place where the codec says so, else assigned.
template <class T>
void ApplyDecoded(T& target, const typename FieldCodec<T>::Decoded& decoded, const ApplyContext& context) {
  if constexpr (requires { FieldCodec<T>::Apply(target, decoded, context); })
    FieldCodec<T>::Apply(target, decoded, context);
  else
    target = FieldCodec<T>::Resolve(decoded, context);
}

// Kinds whose decoded value is the value itself.
template <class T>
struct ValueCodec {
  using Decoded = T;
  static constexpr bool kPlainAllowed = true;
  static T Resolve(const T& decoded, const ApplyContext&) { return decoded; }
};

template <>
struct FieldCodec<bool> : ValueCodec<bool> {
  static bool Decode(const Json& value, DecodeContext& context) { return context.RequireBool(value); }
  static Json Encode(bool value, const ComponentRegistry&) { return value; }
};

template <>
struct FieldCodec<int> : ValueCodec<int> {
  static int Decode(const Json& value, DecodeContext& context) { return context.RequireInt(value); }
  static Json Encode(int value, const ComponentRegistry&) { return value; }
};

template <>
struct FieldCodec<float> : ValueCodec<float> {
  static float Decode(const Json& value, DecodeContext& context) { return context.RequireFloat(value); }
  static Json Encode(float value, const ComponentRegistry&) { return value; }
};

template <>
struct FieldCodec<std::string> : ValueCodec<std::string> {
  static std::string Decode(const Json& value, DecodeContext& context) { return context.RequireString(value); }
  static Json Encode(const std::string& value, const ComponentRegistry&) { return value; }
};

// [x, y]
template <>
struct FieldCodec<Vector2> : ValueCodec<Vector2> {
  static Vector2 Decode(const Json& value, DecodeContext& context);
  static Json Encode(Vector2 value, const ComponentRegistry&) { return Json::array({value.x, value.y}); }
};

// [x, y, z], or [x, y] with z = 0 (the board is flat)
template <>
struct FieldCodec<Vector3> : ValueCodec<Vector3> {
  static Vector3 Decode(const Json& value, DecodeContext& context);
  static Json Encode(Vector3 value, const ComponentRegistry&) { return Json::array({value.x, value.y, value.z}); }
};

// "#RRGGBB", "#RRGGBBAA", [r, g, b] or [r, g, b, a] with components from 0 to 1
template <>
struct FieldCodec<Color> : ValueCodec<Color> {
  static Color Decode(const Json& value, DecodeContext& context);
  static Json Encode(Color value, const ComponentRegistry&) {
    return Json::array({value.r, value.g, value.b, value.a});
  }
};

// Registered enums, by member name.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> : ValueCodec<E> {
  static E Decode(const Json& value, DecodeContext& context) {
    const EnumType* type = context.EnumTypeOf(typeid(E));
    if (!type) context.Fail("the field's enum type is not registered");
    const std::string& name = context.RequireString(value);
    const auto member = type->ValueOf(name);
    if (!member) context.Fail(type->Name() + " has no member '" + name + "' (it has " + type->MemberList() + ")");
    return static_cast<E>(*member);
  }
  static Json Encode(E value, const ComponentRegistry& registry);
};

// A JSON array of the element kind.
template <class E, class Allocator>
struct FieldCodec<std::vector<E, Allocator>> {
  using Element = FieldCodec<E>;
  using Decoded = std::vector<typename Element::Decoded>;
  static constexpr bool kPlainAllowed = Element::kPlainAllowed;

  static Decoded Decode(const Json& value, DecodeContext& context) {
    context.RequireArray(value);
    Decoded decoded;
    decoded.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
      auto at = context.At(i);
      decoded.push_back(Element::Decode(value[i], context));
    }
    return decoded;
  }
  static std::vector<E, Allocator> Resolve(const Decoded& decoded, const ApplyContext& context) {
    std::vector<E, Allocator> values;
    values.reserve(decoded.size());
    for (const auto& element : decoded) values.push_back(Element::Resolve(element, context));
    return values;
  }
  static Json Encode(const std::vector<E, Allocator>& values, const ComponentRegistry& registry) {
    Json encoded = Json::array();
    for (const auto& value : values) encoded.push_back(Element::Encode(value, registry));
    return encoded;
  }
};

// null, or a value of the element kind.
template <class E>
struct FieldCodec<std::optional<E>> {
  using Element = FieldCodec<E>;
  using Decoded = std::optional<typename Element::Decoded>;
  static constexpr bool kPlainAllowed = Element::kPlainAllowed;

  static Decoded Decode(const Json& value, DecodeContext& context) {
    if (value.is_null()) return std::nullopt;
    return Element::Decode(value, context);
  }
  static std::optional<E> Resolve(const Decoded& decoded, const ApplyContext& context) {
    if (!decoded) return std::nullopt;
    return Element::Resolve(*decoded, context);
  }
  static Json Encode(const std::optional<E>& value, const ComponentRegistry& registry) {
    return value ? Element::Encode(*value, registry) : Json();
  }
};

// Registry look-ups for the encoders above (defined with the registry).
const PlainType& PlainTypeForEncoding(const ComponentRegistry& registry, std::type_index type);
const EnumType& EnumTypeForEncoding(const ComponentRegistry& registry, std::type_index type);

template <class T, class Enable>
Json FieldCodec<T, Enable>::Encode(const T& value, const ComponentRegistry& registry) {
  return PlainTypeForEncoding(registry, typeid(T)).Encode(&value, registry);
}

template <class E>
Json FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>>::Encode(E value, const ComponentRegistry& registry) {
  const EnumType& type = EnumTypeForEncoding(registry, typeid(E));
  if (const std::string* name = type.NameOf(static_cast<long long>(value))) return *name;
  // A value outside the members (an int cast to the enum) could not be read back.
  throw std::logic_error("the value " + std::to_string(static_cast<long long>(value)) + " of " + type.Name() +
                         " has no member name");
}

}  // namespace engine
