#pragma once

#include <string_view>
#include <type_traits>
#include <typeindex>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeName.h"
#include "platform/registry/FieldCodec.h"

namespace engine {

// Reference decoding, shared by every Ref kind. Both return -1 for a null reference.
//   {"object": "<id>"}                              -> node index of the object with that id
//   {"component": "<id>", "type": "<Type>"}        -> tree-wide index of the first component
//                                                      of Type on that object; "type" may be left
//                                                      out, and then the field's type is used
// `wanted` is the field's component type (nullptr for Ref<Component>: any component).
int DecodeObjectReference(const Json& value, DecodeContext& context);
int DecodeComponentReference(const Json& value, DecodeContext& context, std::type_index wanted,
                             std::string_view wantedName);

template <>
struct FieldCodec<Ref<GameObject>> {
  using Decoded = int;
  static constexpr bool kPlainAllowed = false;
  static int Decode(const Json& value, DecodeContext& context) { return DecodeObjectReference(value, context); }
  static Ref<GameObject> Resolve(int node, const ApplyContext& context) {
    return node < 0 ? Ref<GameObject>() : Ref<GameObject>(context.objects[static_cast<std::size_t>(node)]);
  }
};

template <class C>
  requires std::is_base_of_v<Component, C>
struct FieldCodec<Ref<C>> {
  using Decoded = int;
  static constexpr bool kPlainAllowed = false;
  static int Decode(const Json& value, DecodeContext& context) {
    return DecodeComponentReference(value, context, typeid(C), TypeName<C>());
  }
  static Ref<C> Resolve(int index, const ApplyContext& context) {
    if (index < 0) return {};
    return Ref<C>(dynamic_cast<C*>(context.components[static_cast<std::size_t>(index)]));
  }
};

}  // namespace engine
