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
  explicit PlainTypeBuilderCore(PlainType& type) : type_(&type) {}
  void AddField(std::unique_ptr<const PlainFieldDescriptor> field);

  PlainType* type_;
};

// Registers the fields of a plain type T (a settings asset, a save record, a struct nested in
// fields):
//
//   registry.RegisterPlain<GameSettings>("GameSettings")
//       .Field("startMoney", &GameSettings::startMoney)
//       .Property("ballCount", &GameSettings::BallCount, &GameSettings::SetBallCount);
//
// Every field must be readable back (a member, or a getter with its setter), so that a plain
// object can always be saved; scene references are refused at compile time.
template <class T>
class PlainTypeBuilder : PlainTypeBuilderCore {
 public:
  explicit PlainTypeBuilder(PlainType& type) : PlainTypeBuilderCore(type) {}

  template <class M, class C>
  PlainTypeBuilder& Field(std::string name, M C::*member) {
    static_assert(!std::is_function_v<M>, "Field takes a data member: use Property for a getter and setter");
    static_assert(std::is_base_of_v<C, T>, "the member belongs to a class T does not derive from");
    M T::*own = member;
    AddField(std::make_unique<PlainField<T, MemberAccess<T, M>>>(std::move(name), MemberAccess<T, M>{own}));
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
