/*
 * Turns JSON references to scene objects and components into integer indices during decoding, with
 * -1 standing for null. Both decoders check the shape of the reference first, then look its id up
 * in the context's object symbols; the component decoder also settles a type filter and scans that
 * node's slots with it. Pointers appear only later, when the field codecs' Resolve functions index
 * the apply context's arrays. The code after each Fail call relies on that call not returning.
 */
#include "platform/registry/ReferenceCodec.h"

#include <string>

#include "platform/registry/ComponentType.h"
#include "platform/registry/ObjectSymbols.h"

namespace engine {

namespace {

const ObjectSymbols& RequireSymbols(DecodeContext& context) {
  // Plain objects cannot hold scene references (their builders refuse such fields), so this
  // only fails when a reference kind is decoded outside a scene or template.
  if (!context.Objects()) context.Fail("a reference to a scene object can only appear in a scene or template");
  return *context.Objects();
}

int NodeOfId(const Json& id, DecodeContext& context) {
  const std::string& text = context.RequireString(id);
  const int node = RequireSymbols(context).FindNode(text);
  if (node < 0) context.Fail("there is no object with id '" + text + "'");
  return node;
}

// Checks the reference object's keys: `key` is required, `optional` may be there too.
void RequireReferenceShape(const Json& value, DecodeContext& context, std::string_view key,
                           std::string_view optional, std::string_view expected) {
  if (!value.is_object() || !value.contains(key)) context.FailExpected(expected, value);
  for (const auto& [name, member] : value.items())
    if (name != key && name != optional) {
      auto at = context.At(name);
      context.Fail("a reference has no key '" + name + "'");
    }
}

}  // namespace

int DecodeObjectReference(const Json& value, DecodeContext& context) {
  if (value.is_null()) return -1;
  RequireReferenceShape(value, context, "object", "", "an object reference ({\"object\": \"<id>\"} or null)");
  auto at = context.At("object");
  return NodeOfId(value["object"], context);
}

int DecodeComponentReference(const Json& value, DecodeContext& context, std::type_index wanted,
                             std::string_view wantedName) {
  if (value.is_null()) return -1;
  RequireReferenceShape(value, context, "component", "type",
                        "a component reference ({\"component\": \"<id>\", \"type\": \"<Type>\"} or null)");
  // A field of the base Component type sets no limit, so it skips the registry lookup and leaves
  // the filter null.
  const bool anyComponent = wanted == std::type_index(typeid(Component));
  const ComponentType* fieldType = anyComponent ? nullptr : context.ComponentTypeOf(wanted);
  if (!anyComponent && !fieldType)
    context.Fail("the field refers to " + std::string(wantedName) + ", which is not a registered component type");

  const ComponentType* type = fieldType;
  if (value.contains("type")) {
    auto at = context.At("type");
    const std::string& name = context.RequireString(value["type"]);
    type = context.FindComponentType(name);
    if (!type) context.Fail("there is no component type '" + name + "'");
    // The written type may narrow the field's type but not widen it: a field of a derived type
    // refuses its base's name.
    if (fieldType && !type->IsA(*fieldType))
      context.Fail("the field holds a " + fieldType->Name() + ", and " + name + " is not one");
  }

  auto at = context.At("component");
  const int node = NodeOfId(value["component"], context);
  // Reading the string without a check is fine here, because NodeOfId has already required one.
  const std::string& id = value["component"].get_ref<const std::string&>();
  // Slot order decides between several matches, and a null filter takes the first slot. The result
  // is the slot's stored index, not its position in this list.
  for (const ObjectSymbols::ComponentSlot& slot : RequireSymbols(context).componentsByNode[node])
    if (!type || slot.type->IsA(*type)) return slot.index;
  context.Fail("the object '" + id + "' has no " + (type ? type->Name() : std::string("component")));
}

}  // namespace engine
