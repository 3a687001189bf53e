#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/TypeName.h"
#include "platform/registry/ArgumentKind.h"
#include "platform/registry/CallableTraits.h"
#include "platform/registry/ComponentType.h"
#include "platform/registry/ListenerCodec.h"
#include "platform/registry/OperationDescriptor.h"
#include "platform/registry/ReferenceCodec.h"
#include "platform/registry/TypedField.h"

namespace engine {

class ComponentRegistry;

// The untyped half of a component registration: it adds to the type and refuses clashes
// (a name used twice, a reserved key, a base that is not registered) with std::logic_error,
// which start-up turns into a loud failure before any file is read.
class ComponentTypeBuilderCore {
 protected:
  ComponentTypeBuilderCore(ComponentRegistry& registry, ComponentType& type) : registry_(&registry), type_(&type) {}

  void AddField(std::unique_ptr<FieldDescriptor<Component>> field);
  // Gives the field or operation added last its number range; refuses an empty range or none.
  void SetLastFieldRange(double min, double max);
  void AddOperation(std::string name, OperationDescriptor::Call call);
  void SetBase(std::type_index base, std::string_view baseName);
  void SetFactory(ComponentType::Factory factory);

  ComponentRegistry* registry_;
  ComponentType* type_;
  // What a Range call limits: the field or the operation added last (owned by the type).
  FieldDescriptor<Component>* lastField_ = nullptr;
  OperationDescriptor* lastOperation_ = nullptr;
};

// Registers the fields, properties and operations of component type T, one chained call each:
//
//   registry.Register<CircleCollider2D>("CircleCollider2D")
//       .Inherits<Collider2D>()
//       .Property("radius", &CircleCollider2D::SetRadius).Range(0, 100)
//       .Property("isTrigger", &Collider2D::SetTrigger)
//       .Operation("Play", &ParticleSystem::Play);
//
// Members may belong to a base class of T. Field kinds are checked at compile time (see
// FieldCodec); operations take no argument or one int, float, bool, string or scene object.
template <class T>
class ComponentTypeBuilder : ComponentTypeBuilderCore {
 public:
  ComponentTypeBuilder(ComponentRegistry& registry, ComponentType& type) : ComponentTypeBuilderCore(registry, type) {}

  // T derives from the registered type Base: T has Base's fields and operations, and fields
  // that hold a Ref<Base> accept a T. Register Base first.
  template <class Base>
  ComponentTypeBuilder& Inherits() {
    static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>, "Inherits<Base>: T must derive from Base");
    SetBase(typeid(Base), TypeName<Base>());
    return *this;
  }

  // A data member.
  template <class M, class C>
  ComponentTypeBuilder& Field(std::string name, M C::*member) {
    static_assert(!std::is_function_v<M>, "Field takes a data member: use Property for a setter, Operation for an operation");
    static_assert(std::is_base_of_v<C, T>, "the member belongs to a class T does not derive from");
    M T::*own = member;
    AddField(std::make_unique<ComponentField<T, MemberAccess<T, M>>>(std::move(name), MemberAccess<T, M>{own}));
    return *this;
  }

  // The numbers the field declared just before accepts from files (every number in its value;
  // see NumberRange): what the code using it can run, so that a file cannot crash, hang or
  // silently break the game with a value it has no use for. After an operation, it limits the
  // constant argument listener entries give it.
  ComponentTypeBuilder& Range(double min, double max) {
    SetLastFieldRange(min, max);
    return *this;
  }

  // A setter: the file's value goes through it (so the component can check or react).
  template <class C, class R, class P>
  ComponentTypeBuilder& Property(std::string name, R (C::*setter)(P)) {
    static_assert(std::is_base_of_v<C, T>, "the setter belongs to a class T does not derive from");
    using V = std::remove_cvref_t<P>;
    using Setter = R (T::*)(P);
    AddField(std::make_unique<ComponentField<T, SetterAccess<T, V, Setter>>>(std::move(name),
                                                                            SetterAccess<T, V, Setter>{setter}));
    return *this;
  }
  // A getter and a setter (the getter is not needed to read files; it lets tools read back).
  template <class C, class G, class D, class R, class P>
  ComponentTypeBuilder& Property(std::string name, G (C::*getter)() const, R (D::*setter)(P)) {
    static_assert(std::is_base_of_v<C, T> && std::is_base_of_v<D, T>,
                  "the getter or setter belongs to a class T does not derive from");
    static_assert(std::is_same_v<std::remove_cvref_t<G>, std::remove_cvref_t<P>>,
                  "the getter and the setter must be of the same kind");
    (void)getter;
    return Property(std::move(name), setter);
  }

  // A setter written as a function of the component and the value, for members that take the
  // value in another shape:  .Property("lifetime", [](ParticleSystem& p, Range r) { ... })
  template <class F>
    requires(!std::is_member_function_pointer_v<F>)
  ComponentTypeBuilder& Property(std::string name, F setter) {
    static_assert(CallableTraits<std::decay_t<F>>::kArity == 2, "a setter function takes (T&, value)");
    static_assert(std::is_same_v<CallableParameter<F, 0>, T&>, "a setter function takes the component (T&) first");
    using V = std::remove_cvref_t<CallableParameter<F, 1>>;
    using Access = FunctionAccess<T, V, std::decay_t<F>>;
    AddField(std::make_unique<ComponentField<T, Access>>(std::move(name), Access{std::move(setter)}));
    return *this;
  }

  // Operations that listener entries in files can call.
  template <class C, class R>
  ComponentTypeBuilder& Operation(std::string name, R (C::*function)()) {
    static_assert(std::is_base_of_v<C, T>, "the operation belongs to a class T does not derive from");
    R (T::*own)() = function;
    AddOperation(std::move(name), std::function<void(Component&)>([own](Component& c) { (static_cast<T&>(c).*own)(); }));
    return *this;
  }
  template <class C, class R>
  ComponentTypeBuilder& Operation(std::string name, R (C::*function)() const) {
    static_assert(std::is_base_of_v<C, T>, "the operation belongs to a class T does not derive from");
    R (T::*own)() const = function;
    AddOperation(std::move(name), std::function<void(Component&)>([own](Component& c) { (static_cast<T&>(c).*own)(); }));
    return *this;
  }
  template <class C, class R, class P>
  ComponentTypeBuilder& Operation(std::string name, R (C::*function)(P)) {
    static_assert(OperationArgument<P>, "an operation takes no argument or one int, float, bool, string or scene object");
    static_assert(std::is_base_of_v<C, T>, "the operation belongs to a class T does not derive from");
    R (T::*own)(P) = function;
    AddOperation(std::move(name), MakeCall<P>([own](T& t, P p) { (t.*own)(std::forward<P>(p)); }));
    return *this;
  }
  template <class C, class R, class P>
  ComponentTypeBuilder& Operation(std::string name, R (C::*function)(P) const) {
    static_assert(OperationArgument<P>, "an operation takes no argument or one int, float, bool, string or scene object");
    static_assert(std::is_base_of_v<C, T>, "the operation belongs to a class T does not derive from");
    R (T::*own)(P) const = function;
    AddOperation(std::move(name), MakeCall<P>([own](T& t, P p) { (t.*own)(std::forward<P>(p)); }));
    return *this;
  }

  // An operation written as a function of the component and its argument, if any (for
  // overloaded members or defaulted parameters):  .Operation("Emit", [](ParticleSystem& p, int n) { p.Emit(n); })
  template <class F>
    requires(!std::is_member_function_pointer_v<F>)
  ComponentTypeBuilder& Operation(std::string name, F function) {
    constexpr std::size_t arity = CallableTraits<std::decay_t<F>>::kArity;
    static_assert(arity == 1 || arity == 2, "an operation function takes (T&) or (T&, argument)");
    static_assert(std::is_same_v<CallableParameter<F, 0>, T&>, "an operation function takes the component (T&) first");
    if constexpr (arity == 1) {
      AddOperation(std::move(name), std::function<void(Component&)>(
                                        [function](Component& c) { function(static_cast<T&>(c)); }));
    } else {
      using P = CallableParameter<F, 1>;
      static_assert(OperationArgument<P>, "an operation takes no argument or one int, float, bool, string or scene object");
      AddOperation(std::move(name), MakeCall<P>([function](T& t, P p) { function(t, std::forward<P>(p)); }));
    }
    return *this;
  }

  // How to make a T when the default constructor will not do (or there is none).
  ComponentTypeBuilder& Factory(std::function<std::unique_ptr<T>()> make) {
    SetFactory([make = std::move(make)]() -> std::unique_ptr<Component> { return make(); });
    return *this;
  }

 private:
  // Wraps a call taking the declared parameter into the canonical call of its kind.
  template <class P, class F>
  static OperationDescriptor::Call MakeCall(F call) {
    using Traits = ArgumentTraitsOf<P>;
    using Canonical = typename Traits::Canonical;
    return std::function<void(Component&, Canonical)>(
        [call](Component& c, Canonical value) { call(static_cast<T&>(c), Traits::From(value)); });
  }
};

}  // namespace engine
