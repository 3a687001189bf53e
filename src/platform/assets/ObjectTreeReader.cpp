/*
 * Checks a scene or template document and turns it into an ObjectTree, going over the JSON twice.
 * The first pass lists the objects in document order with their own properties and component
 * types. Parent links are then resolved and each object gets its final index, parents first. The
 * second pass decodes component fields, which has to wait because a field may refer to an object
 * or component declared later in the file. A Walk carries the state from step to step, so the
 * steps depend on running in that order.
 */
#include "platform/assets/ObjectTreeReader.h"

#include <string_view>
#include <unordered_map>

#include "platform/registry/ComponentType.h"
#include "platform/registry/DecodeContext.h"
#include "platform/registry/FieldCodec.h"
#include "platform/registry/LoadError.h"
#include "platform/registry/NumberRange.h"

namespace engine {

namespace {

constexpr std::string_view kObjectKeys[] = {"id",       "name",  "tag",    "layer",      "active",  "position",
                                            "rotation", "scale", "parent", "components", "children"};

bool IsObjectKey(std::string_view key) {
  for (std::string_view k : kObjectKeys)
    if (k == key) return true;
  return false;
}

// What a transform can hold and still be drawn and simulated: far beyond the largest board
// (about ten units across), short of where float positions lose the precision collisions need.
const NumberRange kPositionRange(-1e5, 1e5);
const NumberRange kRotationRange(-1e5, 1e5);
const NumberRange kScaleRange(-1e3, 1e3);

// A number is degrees about z (the board's own rotation); an array is Euler degrees.
Quaternion DecodeRotation(const Json& value, DecodeContext& context) {
  kRotationRange.Check(value, context);
  if (value.is_number()) return Quaternion::Euler(0, 0, context.RequireFloat(value));
  if (!value.is_array()) context.FailExpected("degrees about z or an array of Euler degrees", value);
  return Quaternion::Euler(FieldCodec<Vector3>::Decode(value, context));
}

// A number is a uniform scale.
Vector3 DecodeScale(const Json& value, DecodeContext& context) {
  kScaleRange.Check(value, context);
  if (value.is_number()) {
    const float s = context.RequireFloat(value);
    return {s, s, s};
  }
  const Vector3 scale = FieldCodec<Vector3>::Decode(value, context);
  // Two numbers leave the depth scale at 1, whatever the vector codec puts in z: [2, 3] becomes
  // (2, 3, 1).
  return value.size() == 2 ? Vector3(scale.x, scale.y, 1) : scale;
}

}  // namespace

// Working state of one Read, passed along so that the reader itself stays const. Until Order
// assigns final indices, objects refer to each other by their position in `pending`, which is
// document order with a parent ahead of its nested children.
struct ObjectTreeReader::Walk {
  std::vector<Pending> pending;
  // Each id to the pending object that declares it: duplicate checks and "parent" links look
  // ids up here, so a file of many objects costs time in proportion to its size.
  std::unordered_map<std::string, int> indexById;
  std::size_t components = 0;  // in the whole document so far
  std::size_t next = 0;  // second pass: the next pending object in document order
};

// Uses two contexts: the first has no symbols because ids are still being collected, the second
// gets the symbols Order has filled in. A document without "objects" reads as an empty list, which
// gives an empty scene but fails as a template, since that needs one root.
std::shared_ptr<ObjectTree> ObjectTreeReader::Read(const Json& document, Shape shape, std::string_view file) const {
  DecodeContext structure(*registry_, assets_);
  structure.SetFile(std::string(file));
  structure.RequireObject(document);
  for (const auto& [key, value] : document.items())
    if (key != "objects") {
      auto at = structure.At(key);
      structure.Fail("a scene or template file has only \"objects\"");
    }
  // A named constant of the same type lets the conditional below yield a reference instead of a
  // copy. The pending objects keep addresses into this JSON, so it has to outlive them.
  static const Json kNone = Json::array();
  const Json& objects = document.contains("objects") ? document["objects"] : kNone;

  Walk walk;
  {
    auto at = structure.At("objects");
    CollectObjects(objects, -1, 0, structure, walk);
  }
  LinkParents(walk);
  auto tree = std::make_shared<ObjectTree>();
  ObjectSymbols symbols;
  Order(walk, shape, *tree, symbols);

  DecodeContext fields(*registry_, assets_, &symbols);
  fields.SetFile(std::string(file));
  auto at = fields.At("objects");
  DecodeFields(objects, fields, walk, *tree);
  return tree;
}

void ObjectTreeReader::CollectObjects(const Json& objects, int nestedParent, int depth, DecodeContext& context,
                                      Walk& walk) const {
  context.RequireArray(objects);
  // Checked on entry, before going deeper, so this also bounds the recursion. Top-level objects
  // are at depth 0, and even an empty "children" array one level past the limit is refused.
  if (depth > kMaxObjectDepth)
    context.Fail("objects nest more than " + std::to_string(kMaxObjectDepth) + " levels of \"children\" deep");
  for (std::size_t i = 0; i < objects.size(); ++i) {
    auto at = context.At(i);
    CollectObject(objects[i], nestedParent, depth, context, walk);
  }
}

void ObjectTreeReader::CollectObject(const Json& object, int nestedParent, int depth, DecodeContext& context,
                                     Walk& walk) const {
  context.RequireObject(object);
  if (walk.pending.size() >= kMaxObjects)
    context.Fail("a scene or template file holds at most " + std::to_string(kMaxObjects) + " objects");
  // The index is taken before any nested object is read, so an object is numbered ahead of its
  // children. DecodeFields counts in the same way.
  const int index = static_cast<int>(walk.pending.size());
  walk.pending.emplace_back();
  // By index from here on: nested objects grow the list.
  const auto self = [&]() -> Pending& { return walk.pending[static_cast<std::size_t>(index)]; };
  self().json = &object;
  self().pointer = context.Pointer();
  self().nestedParent = nestedParent;
  if (nestedParent >= 0) walk.pending[static_cast<std::size_t>(nestedParent)].children.push_back(index);

  for (const auto& [key, value] : object.items()) {
    auto at = context.At(key);
    // Fetched again for each key, because reading "children" can move the list's storage and leave
    // an earlier reference dangling.
    ObjectTree::Node& node = self().node;
    if (!IsObjectKey(key)) {
      context.Fail("a scene object has no key '" + key + "'");
    } else if (key == "id") {
      const std::string& id = context.RequireString(value);
      if (id.empty()) context.Fail("an object id cannot be empty");
      // A duplicate leaves the existing entry in place, so `used` leads to the object that
      // declared the id first.
      const auto [used, added] = walk.indexById.emplace(id, index);
      if (!added) {
        const Pending& other = walk.pending[static_cast<std::size_t>(used->second)];
        context.Fail("the id '" + id + "' is already used by " + other.pointer);
      }
      self().id = id;
    } else if (key == "name") {
      node.name = context.RequireString(value);
    } else if (key == "tag") {
      node.tag = context.RequireString(value);
    } else if (key == "layer") {
      node.layer = context.RequireInt(value);
      if (node.layer < 0 || node.layer > 31) context.Fail("a layer is from 0 to 31, got " + value.dump());
    } else if (key == "active") {
      node.active = context.RequireBool(value);
    } else if (key == "position") {
      kPositionRange.Check(value, context);
      node.position = FieldCodec<Vector3>::Decode(value, context);
    } else if (key == "rotation") {
      node.rotation = DecodeRotation(value, context);
    } else if (key == "scale") {
      node.scale = DecodeScale(value, context);
    } else if (key == "parent") {
      if (nestedParent >= 0) context.Fail("a nested object already has its parent; \"parent\" is for top-level objects");
      self().parentId = context.RequireString(value);
    } else if (key == "components") {
      CollectComponents(value, node, context, walk);
    } else if (key == "children") {
      CollectObjects(value, index, depth + 1, context, walk);
    }
  }
  Pending& done = self();
  // Waits until all keys are read, because the name may fall back on the id. An object with id
  // "ball" and a missing or empty name is called "ball"; with neither it is "GameObject".
  if (done.node.name.empty()) done.node.name = done.id.empty() ? "GameObject" : done.id;
}

// Reads just "type" and "enabled"; other keys wait for DecodeFields, which rejects unknown ones.
// One entry is added per array element, in order, because DecodeFields finds a component again by
// its array position.
void ObjectTreeReader::CollectComponents(const Json& components, ObjectTree::Node& node, DecodeContext& context,
                                         Walk& walk) const {
  context.RequireArray(components);
  for (std::size_t i = 0; i < components.size(); ++i) {
    auto at = context.At(i);
    if (++walk.components > kMaxComponents)
      context.Fail("a scene or template file holds at most " + std::to_string(kMaxComponents) + " components");
    const Json& entry = components[i];
    context.RequireObject(entry);
    ObjectTree::ComponentNode component;
    if (!entry.contains("type")) context.Fail("a component entry needs \"type\"");
    {
      auto atType = context.At("type");
      const std::string& name = context.RequireString(entry["type"]);
      component.type = context.FindComponentType(name);
      if (!component.type) context.Fail("there is no component type '" + name + "'");
      if (!component.type->CanCreate()) context.Fail(name + " cannot be created (it is abstract or has no factory)");
    }
    if (entry.contains("enabled")) {
      auto atEnabled = context.At("enabled");
      component.enabled = context.RequireBool(entry["enabled"]);
    }
    node.components.push_back(std::move(component));
  }
}

// Runs once all objects are collected, so "parent" may name an object further down the file.
// Afterwards `nestedParent` holds the parent whether it came from nesting or from a link.
void ObjectTreeReader::LinkParents(Walk& walk) const {
  for (std::size_t i = 0; i < walk.pending.size(); ++i) {
    Pending& child = walk.pending[i];
    // An object with "parent": "" is not skipped: the lookup then fails, as an id cannot be empty.
    if (child.parentId.empty() && !child.json->contains("parent")) continue;
    const auto found = walk.indexById.find(child.parentId);
    if (found == walk.indexById.end())
      throw LoadError(child.pointer + "/parent", "there is no object with id '" + child.parentId + "'");
    const int parent = found->second;
    child.nestedParent = parent;
    walk.pending[static_cast<std::size_t>(parent)].children.push_back(static_cast<int>(i));
  }
}

// Gives each object its final index and moves the nodes into the tree in that order. With
// top-level objects A, B and C, where C names A as its parent, document order is A, B, C but the
// final order is A, C, B: A gets 0, C gets 1 and B gets 2.
void ObjectTreeReader::Order(Walk& walk, Shape shape, ObjectTree& tree, ObjectSymbols& symbols) const {
  std::vector<int> order;
  order.reserve(walk.pending.size());
  // Depth first from the roots: parents always come before their children. Chains of "parent"
  // links count towards the nesting limit like "children" do: the scene's own hierarchy walks
  // recurse, so a chain thousands deep would overflow the stack when the scene is torn down.
  struct Open {
    int index;
    int level;  // 0 for a root
  };
  std::vector<Open> stack;
  std::size_t roots = 0;
  // Pushed last to first, so that the stack hands the roots back in document order. The children
  // below are pushed in reverse for the same reason.
  for (std::size_t i = walk.pending.size(); i-- > 0;)
    if (walk.pending[i].nestedParent < 0) {
      stack.push_back({static_cast<int>(i), 0});
      ++roots;
    }
  while (!stack.empty()) {
    const Open open = stack.back();
    stack.pop_back();
    Pending& pending = walk.pending[static_cast<std::size_t>(open.index)];
    if (open.level > kMaxObjectDepth)
      throw LoadError(pending.pointer + (pending.parentId.empty() ? "" : "/parent"),
                      "objects nest more than " + std::to_string(kMaxObjectDepth) +
                          " levels deep, counting \"children\" and \"parent\" links");
    pending.finalIndex = static_cast<int>(order.size());
    order.push_back(open.index);
    for (auto child = pending.children.rbegin(); child != pending.children.rend(); ++child)
      stack.push_back({*child, open.level + 1});
  }
  // An object has at most one parent, so one that was not reached from a root is in a loop of
  // parents or hangs below one. If "a" names "b" and "b" names "a", neither is a root and both
  // keep a negative index.
  for (const Pending& pending : walk.pending)
    if (pending.finalIndex < 0)
      throw LoadError(pending.pointer + "/parent", "the chain of parents of this object loops back to it");
  if (shape == Shape::Template && roots != 1)
    throw LoadError("/objects", "a template has exactly one root object, this one has " + std::to_string(roots));

  tree.nodes.reserve(order.size());
  symbols.componentsByNode.resize(order.size());
  int componentIndex = 0;
  for (int index : order) {
    Pending& pending = walk.pending[static_cast<std::size_t>(index)];
    if (!pending.id.empty()) symbols.nodesById.emplace(pending.id, pending.finalIndex);
    auto& slots = symbols.componentsByNode[static_cast<std::size_t>(pending.finalIndex)];
    // Numbers components across the whole tree in final node order, the order in which Build
    // creates them, so a stored index finds the right component. This has to come before the node
    // is moved out below.
    for (const ObjectTree::ComponentNode& component : pending.node.components)
      slots.push_back({component.type, componentIndex++});
    pending.node.parent =
        pending.nestedParent < 0 ? -1 : walk.pending[static_cast<std::size_t>(pending.nestedParent)].finalIndex;
    tree.nodes.push_back(std::move(pending.node));
  }
  tree.componentCount = static_cast<std::size_t>(componentIndex);
}

// Repeats the visiting order of CollectObjects, so `next` leads to the pending entry of the same
// JSON object. Its final index then gives the node: in the A, B, C example above, the second
// object visited is B, whose node is number 2. Any change to the order of one walk must be made in
// the other.
void ObjectTreeReader::DecodeFields(const Json& objects, DecodeContext& context, Walk& walk, ObjectTree& tree) const {
  for (std::size_t i = 0; i < objects.size(); ++i) {
    auto at = context.At(i);
    const Json& object = objects[i];
    Pending& pending = walk.pending[walk.next++];
    ObjectTree::Node& node = tree.nodes[static_cast<std::size_t>(pending.finalIndex)];
    if (object.contains("components")) {
      auto atComponents = context.At("components");
      const Json& components = object["components"];
      for (std::size_t c = 0; c < components.size(); ++c) {
        auto atComponent = context.At(c);
        ObjectTree::ComponentNode& component = node.components[c];
        for (const auto& [key, value] : components[c].items()) {
          if (key == "type" || key == "enabled") continue;
          auto atField = context.At(key);
          const FieldDescriptor<Component>* field = component.type->FindField(key);
          if (!field) context.Fail(component.type->Name() + " has no field '" + key + "'");
          component.fields.push_back(field->Decode(value, context));
        }
      }
    }
    if (object.contains("children")) {
      auto atChildren = context.At("children");
      // Needs no depth check of its own, since the first pass has already refused documents nested
      // too deeply.
      DecodeFields(object["children"], context, walk, tree);
    }
  }
}

}  // namespace engine
