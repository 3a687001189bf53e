#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "platform/actions/Action.h"

namespace Core::Interfaces {

// The kinds of public field an action source publishes: the five kinds of action that can be
// bound by name, and Other for any other public field (an action with another argument type,
// or a field that is not an action at all). Other fields are found by the name-binding look-up
// but are neither listed nor typed, so binding to one is a kind mismatch.
enum class ActionKind { NoArgument, Int, Float, Bool, String, Other };

// One public field of an action source: its field name, its kind and the field itself (absent
// for Other). The kind and the field agree: NoArgument holds an Action<>*, Int an Action<int>*,
// and so on.
struct PublishedAction {
  std::string_view name;
  ActionKind kind;
  std::variant<std::monostate, engine::Action<>*, engine::Action<int>*, engine::Action<float>*,
               engine::Action<bool>*, engine::Action<std::string>*>
      field;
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
