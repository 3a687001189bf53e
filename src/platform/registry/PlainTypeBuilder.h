#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/registry/PlainType.h"
#include "platform/registry/TypedField.h"

namespace engine {

// The untyped half of a plain registration (refuses a field name used twice).
class PlainTypeBuilderCore {
 protected:
  PlainTypeBuilderCore(PlainType& type, bool sceneBound) : type_(&type) { type.sceneBound_ = sceneBound; }
  void AddField(std::unique_ptr<PlainFieldDescriptor> field);
  // Refuses a scene reference on a type that was not registered as a scene record.
  void AddSceneReference(std::unique_ptr<PlainFieldDescriptor> field);
  // Gives the field added last its number range; refuses an empty range or no field.
  void SetLastFieldRange(double min, double max);

  PlainType* type_;
  PlainFieldDescriptor* lastField_ = nullptr;  // owned by the type
};

// Registers the fields of a plain type T (a settings asset, a save record, a struct nested in
// fields):
//
//   registry.RegisterPlain<GameSettings>("GameSettings")
//       .Field("startMoney", &GameSettings::startMoney)
//       .Property("ballCount", &GameSettings::BallCount, &GameSettings::SetBallCount);
//
// Every field must be readable back (a member, or a getter with its setter), so that a plain
// object can always be saved; Field refuses scene references at compile time. The one exception
// is SceneReference, for records that live only in a component's field (see there).
template <class T>
class PlainTypeBuilder : PlainTypeBuilderCore {
 public:
  explicit PlainTypeBuilder(PlainType& type, bool sceneBound = false) : PlainTypeBuilderCore(type, sceneBound) {}

  template <class M, class C>
  PlainTypeBuilder& Field(std::string name, M C::*member) {
    static_assert(!std::is_function_v<M>, "Field takes a data member: use Property for a getter and setter");
    static_assert(std::is_base_of_v<C, T>, "the member belongs to a class T does not derive from");
    M T::*own = member;
    AddField(std::make_unique<PlainField<T, MemberAccess<T, M>>>(std::move(name), MemberAccess<T, M>{own}));
    return *this;
  }

  // A reference to a scene object or component (Ref<...>), for a record registered with
  // ComponentRegistry::RegisterSceneRecord, which only ever lives in a component's field (a list
  // of markers on a catcher): it points into the scene or template being built. A settings asset
  // or save naming such a record fails to load, and writing one back is refused, since the
  // objects it points at are not in the file.
  template <class M, class C>
  PlainTypeBuilder& SceneReference(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the member belongs to a class T does not derive from");
    M T::*own = member;
    AddSceneReference(std::make_unique<PlainSceneReferenceField<T, MemberAccess<T, M>>>(std::move(name),
                                                                                          MemberAccess<T, M>{own}));
    return *this;
  }

  // The numbers the field declared just before accepts (see ComponentTypeBuilder::Range).
  PlainTypeBuilder& Range(double min, double max) {
    SetLastFieldRange(min, max);
    return *this;
  }

  template <class C, class G, class D, class R, class P>
  PlainTypeBuilder& Property(std::string name, G (C::*getter)() const, R (D::*setter)(P)) {
    static_assert(std::is_base_of_v<C, T> && std::is_base_of_v<D, T>,
                  "the getter or setter belongs to a class T does not derive from");
    using V = std::remove_cvref_t<P>;
    static_assert(std::is_same_v<std::remove_cvref_t<G>, V>, "the getter and the setter must be of the same kind");
    using Getter = G (T::*)() const;
    using Setter = R (T::*)(P);
    using Access = PropertyAccess<T, V, Getter, Setter>;
    AddField(std::make_unique<PlainField<T, Access>>(std::move(name), Access{getter, setter}));
    return *this;
  }
};

}  // namespace engine
