#pragma once

#include <string_view>
#include <variant>

#include "platform/actions/Action.h"

namespace Core::Interfaces {

// The kinds of action that the framework's named-action hub can bind by name.
enum class ActionKind { NoArgument, Int, Float, Other };

// One public action field of an action source: its field name, its kind and the field itself
// (absent for kinds that cannot be bound by name).
struct PublishedAction {
  std::string_view name;
  ActionKind kind;
  std::variant<std::monostate, engine::Action<>*, engine::Action<int>*, engine::Action<float>*> field;
};

// Receives an action source's fields, one call per field, in declaration order.
class ActionFieldSink {
 public:
  virtual ~ActionFieldSink() = default;
  virtual void Publish(const PublishedAction& action) = 0;
};

// Marks a component as an action source: the named-action hub lists its public action fields
// by name. C++ has no reflection, so the source publishes them itself, in declaration order.
class IAction {
 public:
  virtual ~IAction() = default;
  virtual void PublishActions(ActionFieldSink& sink) = 0;
};

}  // namespace Core::Interfaces
