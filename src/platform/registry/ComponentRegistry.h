#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/registry/ComponentType.h"
#include "platform/registry/ComponentTypeBuilder.h"
#include "platform/registry/EnumType.h"
#include "platform/registry/PlainType.h"
#include "platform/registry/PlainTypeBuilder.h"

namespace engine {

// Every type that files can name: component types (with their fields and operations), plain
// types (settings assets, save records, structs nested in fields) and enums. The process makes
// one at start-up and fills it with explicit calls, one per family of types:
//
//   ComponentRegistry registry;
//   RegisterPlatformComponents(registry);
//   RegisterGameComponents(registry);
//
// (explicit because static initialisers in a static library are dropped by the linker unless
// something else in their file is used). Decoded trees point into the registry, so it must
// outlive every asset library, template and loaded scene that used it. Registration mistakes
// (a name or type registered twice, a reserved field name) throw std::logic_error.
class ComponentRegistry {
 public:
  ComponentRegistry();
  ~ComponentRegistry();
  ComponentRegistry(const ComponentRegistry&) = delete;
  ComponentRegistry& operator=(const ComponentRegistry&) = delete;

  // A component type. Default-constructible concrete types get a factory; abstract ones can be
  // registered too (for inherited fields and base-typed references) but not created.
  template <class T>
  ComponentTypeBuilder<T> Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "Register<T> is for components: plain types use RegisterPlain<T>");
    ComponentType::Factory factory;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      factory = [] { return std::unique_ptr<Component>(MakeComponent<T>()); };
    return ComponentTypeBuilder<T>(*this, AddComponentType(std::move(name), typeid(T), std::move(factory)));
  }

  template <class T>
  PlainTypeBuilder<T> RegisterPlain(std::string name) {
    static_assert(!std::is_base_of_v<EngineObject, T>, "RegisterPlain<T> is for plain objects: components use Register<T>");
    static_assert(std::is_default_constructible_v<T>, "a plain type needs a default constructor");
    return PlainTypeBuilder<T>(
        AddPlainType(std::move(name), typeid(T), [] { return std::shared_ptr<void>(std::make_shared<T>()); }));
  }

  // A plain record that may also hold references into the scene (PlainTypeBuilder::
  // SceneReference), for records in a component's fields (a catcher's list of markers). It is
  // not meant to be a settings asset (its references would fail to load there), so 'type' is an
  // ordinary field name for it.
  template <class T>
  PlainTypeBuilder<T> RegisterSceneRecord(std::string name) {
    static_assert(!std::is_base_of_v<EngineObject, T>, "RegisterSceneRecord<T> is for records: components use Register<T>");
    static_assert(std::is_default_constructible_v<T>, "a record needs a default constructor");
    return PlainTypeBuilder<T>(
        AddPlainType(std::move(name), typeid(T), [] { return std::shared_ptr<void>(std::make_shared<T>()); }), true);
  }

  // An enum, with the names files use for its members.
  template <class E>
  void RegisterEnum(std::string name, std::initializer_list<std::pair<std::string_view, E>> members) {
    static_assert(std::is_enum_v<E>, "RegisterEnum<E> is for enums");
    std::vector<EnumType::Member> list;
    for (const auto& [member, value] : members) list.emplace_back(std::string(member), static_cast<long long>(value));
    AddEnumType(std::move(name), typeid(E), std::move(list));
  }

  const ComponentType* FindComponentType(std::string_view name) const;
  const ComponentType* FindComponentType(std::type_index type) const;
  template <class T>
  const ComponentType* ComponentTypeOf() const {
    return FindComponentType(typeid(T));
  }
  const PlainType* FindPlainType(std::string_view name) const;
  const PlainType* FindPlainType(std::type_index type) const;
  template <class T>
  const PlainType* PlainTypeOf() const {
    return FindPlainType(typeid(T));
  }
  const EnumType* FindEnumType(std::type_index type) const;

 private:
  ComponentType& AddComponentType(std::string name, std::type_index type, ComponentType::Factory factory);
  PlainType& AddPlainType(std::string name, std::type_index type, PlainType::Factory factory);
  void AddEnumType(std::string name, std::type_index type, std::vector<EnumType::Member> members);
  void RefuseTakenName(const std::string& name) const;

  std::vector<std::unique_ptr<ComponentType>> componentTypes_;
  std::vector<std::unique_ptr<PlainType>> plainTypes_;
  std::vector<std::unique_ptr<EnumType>> enumTypes_;
  std::map<std::string, const ComponentType*, std::less<>> componentsByName_;
  std::map<std::type_index, const ComponentType*> componentsByType_;
  std::map<std::string, const PlainType*, std::less<>> plainByName_;
  std::map<std::type_index, const PlainType*> plainByType_;
  std::map<std::type_index, const EnumType*> enumsByType_;
  std::map<std::string, const EnumType*, std::less<>> enumsByName_;
};

}  // namespace engine
