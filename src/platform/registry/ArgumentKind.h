#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {

// What an operation takes, and what a listener list passes: nothing, or one int, float, bool,
// string or scene object. Operations and listener lists are matched by these kinds when a file
// binds one to the other.
enum class ArgumentKind { None, Int, Float, Bool, String, Object };

// "an integer", "a scene object"... for load errors.
std::string_view DescribeArgumentKind(ArgumentKind kind);

// The C++ parameter types that map to each kind. Operations receive their argument in the
// kind's canonical type (int, float, bool, const std::string&, GameObject*) and convert it to
// what the member function declares.
template <class P>
struct ArgumentTraits {
  static constexpr bool kSupported = false;
};
template <>
struct ArgumentTraits<int> {
  static constexpr bool kSupported = true;
  static constexpr ArgumentKind kKind = ArgumentKind::Int;
  using Canonical = int;
  static int From(int value) { return value; }
  static int ToCanonical(int value) { return value; }
};
template <>
struct ArgumentTraits<float> {
  static constexpr bool kSupported = true;
  static constexpr ArgumentKind kKind = ArgumentKind::Float;
  using Canonical = float;
  static float From(float value) { return value; }
  static float ToCanonical(float value) { return value; }
};
template <>
struct ArgumentTraits<bool> {
  static constexpr bool kSupported = true;
  static constexpr ArgumentKind kKind = ArgumentKind::Bool;
  using Canonical = bool;
  static bool From(bool value) { return value; }
  static bool ToCanonical(bool value) { return value; }
};
template <>
struct ArgumentTraits<std::string> {
  static constexpr bool kSupported = true;
  static constexpr ArgumentKind kKind = ArgumentKind::String;
  using Canonical = const std::string&;
  static const std::string& From(const std::string& value) { return value; }
  static const std::string& ToCanonical(const std::string& value) { return value; }
};
template <>
struct ArgumentTraits<GameObject*> {
  static constexpr bool kSupported = true;
  static constexpr ArgumentKind kKind = ArgumentKind::Object;
  using Canonical = GameObject*;
  static GameObject* From(GameObject* value) { return value; }
  static GameObject* ToCanonical(GameObject* value) { return value; }
};
template <>
struct ArgumentTraits<const GameObject*> : ArgumentTraits<GameObject*> {};
template <>
struct ArgumentTraits<Ref<GameObject>> {
  static constexpr bool kSupported = true;
  static constexpr ArgumentKind kKind = ArgumentKind::Object;
  using Canonical = GameObject*;
  static Ref<GameObject> From(GameObject* value) { return Ref<GameObject>(value); }
  static GameObject* ToCanonical(const Ref<GameObject>& value) { return value.Get(); }
};

// Parameter as declared (const std::string&, int, Ref<GameObject>) to the traits of its kind.
// ToCanonical turns a listener list's argument into the kind's canonical type, From turns the
// canonical value into the parameter an operation declares.
template <class P>
using ArgumentTraitsOf = ArgumentTraits<std::remove_cvref_t<P>>;

template <class P>
concept OperationArgument = ArgumentTraitsOf<P>::kSupported;

}  // namespace engine
