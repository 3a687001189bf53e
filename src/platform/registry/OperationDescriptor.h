#pragma once

#include <functional>
#include <string>
#include <utility>
#include <variant>

#include "platform/registry/ArgumentKind.h"

#include <optional>

#include "platform/registry/NumberRange.h"

namespace engine {

class Component;
class GameObject;

// An operation a file may bind a listener entry to: a member function of a component that takes
// no argument or one int, float, bool, string or scene object. The call is stored in the
// canonical form of its argument kind; the alternative held says the kind (same order as
// ArgumentKind).
class OperationDescriptor {
 public:
  using Call = std::variant<std::function<void(Component&)>, std::function<void(Component&, int)>,
                            std::function<void(Component&, float)>, std::function<void(Component&, bool)>,
                            std::function<void(Component&, const std::string&)>,
                            std::function<void(Component&, GameObject*)>>;

  OperationDescriptor(std::string name, Call call) : name_(std::move(name)), call_(std::move(call)) {}

  const std::string& Name() const { return name_; }
  ArgumentKind Kind() const { return static_cast<ArgumentKind>(call_.index()); }
  const Call& GetCall() const { return call_; }
  // The numbers a listener entry's constant argument may be (see NumberRange); none: any.
  const std::optional<NumberRange>& Range() const { return range_; }
  void SetRange(NumberRange range) { range_ = range; }

 private:
  std::string name_;
  Call call_;
  std::optional<NumberRange> range_;
};

// The argument type of one alternative of OperationDescriptor::Call.
template <class Call>
struct OperationCallArgument;
template <class A>
struct OperationCallArgument<std::function<void(Component&, A)>> {
  using type = A;
};

}  // namespace engine
