/*
 * Holds the registered component, plain and enum types and lets builders fill them in. Adding a
 * type checks its name and C++ type, stores it in an owning list, then indexes its pointer by name
 * and by type_index; the find calls read only those indexes. The builders append fields and
 * operations and remember the latest one, so that a range can be set on it afterwards.
 * Registration mistakes throw std::logic_error, while a find that fails returns nullptr.
 */
#include "platform/registry/ComponentRegistry.h"

#include <stdexcept>

namespace engine {

namespace {

// Keys a component entry in a file uses for itself, so no field may take them.
bool IsReservedComponentKey(std::string_view name) { return name == "type" || name == "enabled"; }

// Returns the mapped pointer by value, so a missing key can come back as nullptr and the map is
// never changed by a look-up.
template <class Map>
auto FindIn(const Map& map, const auto& key) -> typename Map::mapped_type {
  const auto found = map.find(key);
  return found == map.end() ? nullptr : found->second;
}

}  // namespace

ComponentRegistry::ComponentRegistry() = default;
ComponentRegistry::~ComponentRegistry() = default;

// The three sorts of type share one set of names, so an enum cannot take the name of a component.
// The Add calls run this before they store anything, so a refused name leaves the registry as it
// was.
void ComponentRegistry::RefuseTakenName(const std::string& name) const {
  if (name.empty()) throw std::logic_error("a registered type needs a name");
  if (componentsByName_.contains(name) || plainByName_.contains(name) || enumsByName_.contains(name))
    throw std::logic_error("the type name '" + name + "' is registered twice");
}

ComponentType& ComponentRegistry::AddComponentType(std::string name, std::type_index type, ComponentType::Factory factory) {
  RefuseTakenName(name);
  // One C++ type may have only one name. Without this check the emplace by type would keep the old
  // entry, and look-ups by name and by type would disagree.
  if (componentsByType_.contains(type))
    throw std::logic_error("the component type '" + name + "' is already registered as '" +
                           componentsByType_.at(type)->Name() + "'");
  // The name is copied here and moved only into the index below, since both need their own. The
  // unique_ptr keeps the type at a fixed address while the list grows, so the indexed pointers and
  // the returned reference stay valid.
  auto& added = componentTypes_.emplace_back(std::make_unique<ComponentType>(name, type, std::move(factory)));
  componentsByName_.emplace(std::move(name), added.get());
  componentsByType_.emplace(type, added.get());
  return *added;
}

PlainType& ComponentRegistry::AddPlainType(std::string name, std::type_index type, PlainType::Factory factory) {
  RefuseTakenName(name);
  if (plainByType_.contains(type))
    throw std::logic_error("the plain type '" + name + "' is already registered as '" + plainByType_.at(type)->Name() + "'");
  auto& added = plainTypes_.emplace_back(std::make_unique<PlainType>(name, type, std::move(factory)));
  plainByName_.emplace(std::move(name), added.get());
  plainByType_.emplace(type, added.get());
  return *added;
}

void ComponentRegistry::AddEnumType(std::string name, std::type_index type, std::vector<EnumType::Member> members) {
  RefuseTakenName(name);
  if (enumsByType_.contains(type))
    throw std::logic_error("the enum '" + name + "' is already registered as '" + enumsByType_.at(type)->Name() + "'");
  // The EnumType itself is not given the type_index; only enumsByType_ ties it to the C++ enum.
  auto& added = enumTypes_.emplace_back(std::make_unique<EnumType>(name, std::move(members)));
  enumsByName_.emplace(std::move(name), added.get());
  enumsByType_.emplace(type, added.get());
}

const ComponentType* ComponentRegistry::FindComponentType(std::string_view name) const {
  return FindIn(componentsByName_, name);
}
const ComponentType* ComponentRegistry::FindComponentType(std::type_index type) const {
  return FindIn(componentsByType_, type);
}
const PlainType* ComponentRegistry::FindPlainType(std::string_view name) const { return FindIn(plainByName_, name); }
const PlainType* ComponentRegistry::FindPlainType(std::type_index type) const { return FindIn(plainByType_, type); }
const EnumType* ComponentRegistry::FindEnumType(std::type_index type) const { return FindIn(enumsByType_, type); }

// ---- builders

namespace {

// The field is only tested for null, so a void pointer lets fields and operations share this
// check.
void CheckRangeBounds(const std::string& typeName, const void* field, double min, double max) {
  if (!field) throw std::logic_error(typeName + ": Range comes after the field it limits");
  // Written as a negation so that a NaN bound is refused too, as any comparison with NaN is false.
  // Equal bounds pass and allow a single value.
  if (!(min <= max)) throw std::logic_error(typeName + ": a field's range needs min <= max");
}

}  // namespace

void ComponentTypeBuilderCore::SetLastFieldRange(double min, double max) {
  // AddField and AddOperation each clear the other's pointer, so the range goes to whichever was
  // added last. When neither has been added, the field check below throws.
  if (lastOperation_) {
    CheckRangeBounds(type_->Name(), lastOperation_, min, max);
    lastOperation_->SetRange(NumberRange(min, max));
    return;
  }
  CheckRangeBounds(type_->Name(), lastField_, min, max);
  lastField_->SetRange(NumberRange(min, max));
}

void PlainTypeBuilderCore::SetLastFieldRange(double min, double max) {
  CheckRangeBounds(type_->Name(), lastField_, min, max);
  lastField_->SetRange(NumberRange(min, max));
}

void ComponentTypeBuilderCore::AddField(std::unique_ptr<FieldDescriptor<Component>> field) {
  const std::string& name = field->Name();
  if (IsReservedComponentKey(name))
    throw std::logic_error(type_->Name() + ": '" + name + "' is a reserved key of component entries, not a field name");
  // Only the type's own list is compared; fields of its base are not looked at here.
  for (const auto& existing : type_->fields_)
    if (existing->Name() == name) throw std::logic_error(type_->Name() + ": the field '" + name + "' is registered twice");
  // Taken before the move below, which leaves the unique_ptr null while the descriptor stays where
  // it is.
  lastField_ = field.get();
  lastOperation_ = nullptr;
  type_->fields_.push_back(std::move(field));
}

void ComponentTypeBuilderCore::AddOperation(std::string name, OperationDescriptor::Call call) {
  // Operations are compared only with operations, so this check lets one share its name with a
  // field.
  for (const auto& existing : type_->operations_)
    if (existing->Name() == name)
      throw std::logic_error(type_->Name() + ": the operation '" + name + "' is registered twice");
  auto operation = std::make_unique<OperationDescriptor>(std::move(name), std::move(call));
  lastOperation_ = operation.get();
  lastField_ = nullptr;
  type_->operations_.push_back(std::move(operation));
}

// The base is resolved to a pointer at once, which is why it has to be registered before the type
// that inherits it. A second call replaces the earlier base.
void ComponentTypeBuilderCore::SetBase(std::type_index base, std::string_view baseName) {
  const ComponentType* baseType = registry_->FindComponentType(base);
  if (!baseType)
    throw std::logic_error(type_->Name() + " inherits " + std::string(baseName) + ", which is not registered (register it first)");
  type_->base_ = baseType;
}

// Replaces the factory that was passed to AddComponentType.
void ComponentTypeBuilderCore::SetFactory(ComponentType::Factory factory) { type_->factory_ = std::move(factory); }

// Only scene-bound types may hold such a field. Once that is settled, AddField makes the usual
// name checks and stores it.
void PlainTypeBuilderCore::AddSceneReference(std::unique_ptr<PlainFieldDescriptor> field) {
  if (!type_->sceneBound_)
    throw std::logic_error(type_->Name() + ": the field '" + field->Name() +
                           "' refers into the scene; register the type with RegisterSceneRecord");
  AddField(std::move(field));
}

void PlainTypeBuilderCore::AddField(std::unique_ptr<PlainFieldDescriptor> field) {
  // The key is reserved only for types that are not scene-bound, so a scene record may have a
  // field named 'type'.
  if (field->Name() == "type" && !type_->sceneBound_)
    throw std::logic_error(type_->Name() + ": 'type' is the reserved key of settings files, not a field name");
  if (type_->FindField(field->Name()))
    throw std::logic_error(type_->Name() + ": the field '" + field->Name() + "' is registered twice");
  lastField_ = field.get();
  type_->fields_.push_back(std::move(field));
}

// ---- look-ups for encoders (FieldCodec.h)

const PlainType& PlainTypeForEncoding(const ComponentRegistry& registry, std::type_index type) {
  // Encoders start from a C++ type, so a miss means a registration was left out. It throws here,
  // and callers get a reference with no null to test.
  const PlainType* plain = registry.FindPlainType(type);
  if (!plain) throw std::logic_error("a field holds a plain struct type that is not registered");
  return *plain;
}

const EnumType& EnumTypeForEncoding(const ComponentRegistry& registry, std::type_index type) {
  const EnumType* found = registry.FindEnumType(type);
  if (!found) throw std::logic_error("a field holds an enum type that is not registered");
  return *found;
}

}  // namespace engine
