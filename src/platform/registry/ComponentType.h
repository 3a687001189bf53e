#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/registry/FieldDescriptor.h"
#include "platform/registry/OperationDescriptor.h"

namespace engine {

class Component;

// A registered component type: the name files use for it, how to make one, its fields and its
// operations. A type may declare the registered type it derives from; it then has that type's
// fields and operations too, and references to the base type accept it.
class ComponentType {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  ComponentType(std::string name, std::type_index type, Factory factory);
  ComponentType(const ComponentType&) = delete;
  ComponentType& operator=(const ComponentType&) = delete;

  const std::string& Name() const { return name_; }
  std::type_index Type() const { return type_; }
  const ComponentType* Base() const { return base_; }

  // Abstract types (and types without a default constructor or factory) cannot be created.
  bool CanCreate() const { return static_cast<bool>(factory_); }
  std::unique_ptr<Component> Create() const { return factory_(); }
  // This type, or one it derives from, is `other`.
  bool IsA(const ComponentType& other) const;

  // Own fields first, then those of the base types.
  const FieldDescriptor<Component>* FindField(std::string_view name) const;
  const OperationDescriptor* FindOperation(std::string_view name) const;

 private:
  friend class ComponentTypeBuilderCore;

  std::string name_;
  std::type_index type_;
  Factory factory_;
  const ComponentType* base_ = nullptr;
  std::vector<std::unique_ptr<const FieldDescriptor<Component>>> fields_;
  std::vector<std::unique_ptr<const OperationDescriptor>> operations_;
};

}  // namespace engine
