/*
 * Decodes one entry of a listener list, and later turns its constant into the argument to pass.
 * Decoding goes in dependent steps: the target gives a node, the component gives a type and a slot
 * on that node, the operation is looked up in that type, and the operation's argument kind decides
 * which constant is accepted. Objects are held as node indices until ResolveListenerArgument
 * exchanges them for references through the apply context.
 */
#include "platform/registry/ListenerCodec.h"

#include <cmath>
#include <initializer_list>
#include <string_view>

#include "platform/registry/ObjectSymbols.h"
#include "platform/registry/ReferenceCodec.h"

namespace engine {

namespace {

// The check must come first: indexing a const JSON object with a key it lacks is undefined.
const Json& RequireKey(const Json& entry, std::string_view key, DecodeContext& context) {
  if (!entry.contains(key)) context.Fail("a listener entry needs \"" + std::string(key) + "\"");
  return entry[std::string(key)];
}

void RefuseUnknownKeys(const Json& entry, DecodeContext& context) {
  static constexpr std::string_view kKeys[] = {"target", "component", "operation", "argument"};
  for (const auto& [key, member] : entry.items()) {
    bool known = false;
    for (std::string_view k : kKeys) known = known || k == key;
    if (!known) {
      auto at = context.At(key);
      context.Fail("a listener entry has no key '" + key + "'");
    }
  }
}

// The entry's constant, which must be of the operation's kind.
ListenerConstant DecodeConstant(const Json& argument, const std::string& operationName,
                                const OperationDescriptor& operation, DecodeContext& context) {
  auto at = context.At("argument");
  const ArgumentKind kind = operation.Kind();
  // A value that is not a number skips the range check, so that the switch below can refuse it
  // with a message naming the operation.
  if (operation.Range() && argument.is_number()) operation.Range()->Check(argument, context);
  const auto refuse = [&] {
    context.Fail(operationName + " takes " + std::string(DescribeArgumentKind(kind)) + ", got " +
                 std::string(DecodeContext::Describe(argument)));
  };
  // Fail does not return, so the None case cannot run on into Int.
  switch (kind) {
    case ArgumentKind::None: context.Fail(operationName + " takes no argument");
    case ArgumentKind::Int:
      if (!argument.is_number()) refuse();
      // A whole number written as a float, such as 3.0, passes this test; 2.5 is refused.
      if (argument.is_number_float() && std::floor(argument.get<double>()) != argument.get<double>())
        context.Fail(operationName + " takes an integer, got " + argument.dump());
      return context.RequireInt(argument);
    case ArgumentKind::Float:
      if (!argument.is_number()) refuse();
      return context.RequireFloat(argument);
    case ArgumentKind::Bool:
      if (!argument.is_boolean()) refuse();
      return argument.get<bool>();
    case ArgumentKind::String:
      if (!argument.is_string()) refuse();
      return argument.get<std::string>();
    // The wrapper type keeps a node index distinct from an ordinary int constant, which is how
    // resolving tells them apart.
    case ArgumentKind::Object: return ListenerObjectConstant{DecodeObjectReference(argument, context)};
  }
  context.Fail(operationName + " takes an argument of an unknown kind");
}

}  // namespace

// `listKind` is the kind of argument the list itself passes, None if it passes nothing; it matters
// only when the entry has no constant.
DecodedListener DecodeListenerEntry(const Json& value, DecodeContext& context, ArgumentKind listKind) {
  context.RequireObject(value);
  // Runs before the required keys are read, so a misspelt "targt" is named instead of being
  // reported as a missing target.
  RefuseUnknownKeys(value, context);
  if (!context.Objects()) context.Fail("listener entries can only appear in a scene or template");
  const ObjectSymbols& symbols = *context.Objects();
  DecodedListener decoded;

  // Declared outside the block because the component step's message names the target too.
  const std::string* targetId = nullptr;
  {
    auto at = context.At("target");
    targetId = &context.RequireString(RequireKey(value, "target", context));
    decoded.targetNode = symbols.FindNode(*targetId);
    if (decoded.targetNode < 0) context.Fail("there is no object with id '" + *targetId + "'");
  }
  {
    // Fetched before stepping into the key, so a missing "component" is reported at the entry
    // itself; "operation" below does the same.
    const Json& typeName = RequireKey(value, "component", context);
    auto at = context.At("component");
    const std::string& name = context.RequireString(typeName);
    decoded.type = context.FindComponentType(name);
    if (!decoded.type) context.Fail("there is no component type '" + name + "'");
    // The first slot that passes IsA wins, so with two matching components on the object the
    // listener goes to the earlier one. An index still negative afterwards means that none
    // matched.
    for (const ObjectSymbols::ComponentSlot& slot : symbols.componentsByNode[decoded.targetNode])
      if (slot.type->IsA(*decoded.type)) {
        decoded.component = slot.index;
        break;
      }
    if (decoded.component < 0) context.Fail("the object '" + *targetId + "' has no " + name);
  }
  {
    const Json& operationName = RequireKey(value, "operation", context);
    auto at = context.At("operation");
    const std::string& name = context.RequireString(operationName);
    // The search uses the type named in the entry, not the type of the slot that matched.
    decoded.operation = decoded.type->FindOperation(name);
    if (!decoded.operation) context.Fail(decoded.type->Name() + " has no operation '" + name + "'");
  }

  const ArgumentKind kind = decoded.operation->Kind();
  const std::string fullName = decoded.type->Name() + "." + decoded.operation->Name();
  if (value.contains("argument")) {
    decoded.constant = DecodeConstant(value["argument"], fullName, *decoded.operation, context);
  } else if (kind != ArgumentKind::None) {
    // Without a constant the list must pass exactly the kind the operation takes: an Int list does
    // not feed a Float operation. A constant given in the entry is used whatever the list passes.
    if (listKind != kind)
      context.Fail(fullName + " takes " + std::string(DescribeArgumentKind(kind)) +
                   (listKind == ArgumentKind::None
                        ? std::string()
                        : ", and this list passes " + std::string(DescribeArgumentKind(listKind))) +
                   "; give the entry an \"argument\"");
    decoded.passesListArgument = true;
  }
  return decoded;
}

// A negative node becomes an empty reference, any other indexes the objects of this instantiation,
// and the remaining constants pass through unchanged. The lambda names its return type because
// std::visit needs one result type for all alternatives.
ListenerArgument ResolveListenerArgument(const ListenerConstant& constant, const ApplyContext& context) {
  return std::visit(
      [&](const auto& value) -> ListenerArgument {
        using V = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<V, ListenerObjectConstant>)
          return value.node < 0 ? Ref<GameObject>() : Ref<GameObject>(context.objects[static_cast<std::size_t>(value.node)]);
        else
          return value;
      },
      constant);
}

}  // namespace engine
