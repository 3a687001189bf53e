/*
 * Answers questions about a component type by walking the base_ links from the type itself up to a
 * null base. The first match ends each walk, so a derived type's field or operation hides one of
 * the same name further up.
 */
#include "platform/registry/ComponentType.h"

#include <utility>

#include "platform/core/Component.h"

namespace engine {

ComponentType::ComponentType(std::string name, std::type_index type, Factory factory)
    : name_(std::move(name)), type_(type), factory_(std::move(factory)) {}

bool ComponentType::IsA(const ComponentType& other) const {
  // Types are compared by address, not by name, and the walk starts here, so a type counts as
  // being itself.
  for (const ComponentType* t = this; t; t = t->base_)
    if (t == &other) return true;
  return false;
}

const FieldDescriptor<Component>* ComponentType::FindField(std::string_view name) const {
  for (const ComponentType* t = this; t; t = t->base_)
    for (const auto& field : t->fields_)
      if (field->Name() == name) return field.get();
  return nullptr;
}

const OperationDescriptor* ComponentType::FindOperation(std::string_view name) const {
  for (const ComponentType* t = this; t; t = t->base_)
    for (const auto& operation : t->operations_)
      if (operation->Name() == name) return operation.get();
  return nullptr;
}

}  // namespace engine
