#pragma once

#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/actions/ListenerArgument.h"
#include "platform/actions/ListenerList.h"
#include "platform/core/Component.h"
#include "platform/registry/ArgumentKind.h"
#include "platform/registry/ComponentType.h"
#include "platform/registry/FieldCodec.h"
#include "platform/registry/OperationDescriptor.h"

namespace engine {

// One listener entry as written in a file:
//   {"target": "<object id>", "component": "<Type>", "operation": "<Name>", "argument": <value>}
// "argument" is the constant passed to the operation; without it the operation takes no
// argument, or takes the argument the list is invoked with (same kind). Anything else - an
// unknown object, type or operation, a missing or surplus argument, an argument of another kind
// - is a load error.
struct ListenerObjectConstant {
  int node = -1;  // -1: a null object
};
using ListenerConstant = std::variant<std::monostate, int, float, bool, std::string, ListenerObjectConstant>;

struct DecodedListener {
  int targetNode = -1;
  int component = -1;  // tree-wide component index
  const ComponentType* type = nullptr;
  const OperationDescriptor* operation = nullptr;
  bool passesListArgument = false;
  ListenerConstant constant;
};

// `listKind`: what the list's Invoke passes.
DecodedListener DecodeListenerEntry(const Json& value, DecodeContext& context, ArgumentKind listKind);
ListenerArgument ResolveListenerArgument(const ListenerConstant& constant, const ApplyContext& context);

// The argument kind a ListenerList<Args...> passes.
template <class... Args>
constexpr ArgumentKind ListenerKindOf() {
  if constexpr (sizeof...(Args) == 0) {
    return ArgumentKind::None;
  } else {
    using Arg = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<Args...>>>;
    static_assert(ArgumentTraits<Arg>::kSupported,
                  "a listener list bound in files passes nothing or one int, float, bool, string or scene object");
    return ArgumentTraits<Arg>::kKind;
  }
}

// The call an authored entry makes: the operation on the target component (skipped once the
// component is gone), with the entry's constant or with the list's own argument.
template <class... Args>
std::function<void(Args...)> BindListener(const DecodedListener& entry, Ref<Component> target,
                                          const ListenerArgument& constant) {
  return std::visit(
      [&]<class Call>(const Call& call) -> std::function<void(Args...)> {
        if constexpr (std::is_same_v<Call, std::function<void(Component&)>>) {
          return [call, target](Args...) {
            if (Component* c = target.Get()) call(*c);
          };
        } else {
          using Canonical = typename OperationCallArgument<Call>::type;
          if (entry.passesListArgument) {
            if constexpr (sizeof...(Args) == 1) {
              using Arg = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<Args...>>>;
              if constexpr (std::is_same_v<typename ArgumentTraits<Arg>::Canonical, Canonical>)
                return [call, target](Args... args) {
                  if (Component* c = target.Get()) call(*c, ArgumentTraits<Arg>::ToCanonical(args...));
                };
            }
            return {};  // decoding refuses a list whose argument is of another kind
          }
          if constexpr (std::is_same_v<Canonical, GameObject*>) {
            const Ref<GameObject> object = std::get<Ref<GameObject>>(constant);
            return [call, target, object](Args...) {
              if (Component* c = target.Get()) call(*c, object.Get());
            };
          } else {
            using Stored = std::remove_cvref_t<Canonical>;
            const Stored value = std::get<Stored>(constant);
            return [call, target, value](Args...) {
              if (Component* c = target.Get()) call(*c, value);
            };
          }
        }
      },
      entry.operation->GetCall());
}

// A listener list field: a JSON array of entries, added to the list as authored entries.
template <class... Args>
struct FieldCodec<ListenerList<Args...>> {
  using Decoded = std::vector<DecodedListener>;
  static constexpr bool kPlainAllowed = false;

  static Decoded Decode(const Json& value, DecodeContext& context) {
    context.RequireArray(value);
    Decoded entries;
    entries.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
      auto at = context.At(i);
      entries.push_back(DecodeListenerEntry(value[i], context, ListenerKindOf<Args...>()));
    }
    return entries;
  }

  static void Apply(ListenerList<Args...>& list, const Decoded& entries, const ApplyContext& context) {
    for (const DecodedListener& entry : entries) {
      typename ListenerList<Args...>::AuthoredEntry authored;
      authored.target = context.objects[static_cast<std::size_t>(entry.targetNode)];
      authored.componentType = entry.type->Name();
      authored.operation = entry.operation->Name();
      authored.argument = ResolveListenerArgument(entry.constant, context);
      authored.call = BindListener<Args...>(
          entry, Ref<Component>(context.components[static_cast<std::size_t>(entry.component)]), authored.argument);
      list.AddAuthored(std::move(authored));
    }
  }
};

}  // namespace engine
