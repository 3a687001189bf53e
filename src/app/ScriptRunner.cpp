/*
 * BeforeFrame hands the entries that have come due to Carry, which turns them into touch or
 * keyboard input or passes a call on through Call to CallOperation. next_ is the one cursor over
 * the script and only moves forward, so an entry is taken once, whether it succeeds or fails.
 * Success adds to played_, while Fail adds to failed_ and writes the reason. Finish walks the same
 * cursor to the end, so it has to come after the last BeforeFrame.
 */
#include "app/ScriptRunner.h"

#include <limits>
#include <ostream>
#include <utility>
#include <variant>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/registry/ArgumentKind.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/registry/NumberRange.h"

namespace {

// Entries due within this much of now count as due (the clock adds up float frame times).
constexpr double kTimeSlack = 1e-6;

// The type is looked up by the component's dynamic class, since typeid on a polymorphic reference
// gives the derived type. IsA rather than equality decides the match, and the first match in the
// object's own order wins. Components of unregistered classes and those marked for destroy are
// passed over; null means nothing matched.
engine::Component* ComponentOfType(engine::GameObject& object, const engine::ComponentType& wanted,
                                   const engine::ComponentRegistry& registry) {
  for (const auto& component : object.Components()) {
    const engine::Component& held = *component;
    const engine::ComponentType* type = registry.FindComponentType(typeid(held));
    if (type && type->IsA(wanted) && !component->IsMarkedForDestroy()) return component.get();
  }
  return nullptr;
}

// The JSON library counts unsigned numbers as integers too, so they are compared as unsigned
// first. Read as int64, 18446744073709551615 would turn into -1 and pass; here it is above
// 2147483647 and is refused. A number written as 5.0 is a float to the library and does not fit
// either.
bool FitsInt(const engine::Json& value) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
  if (!value.is_number_integer()) return false;
  const auto number = value.get<std::int64_t>();
  return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
}

}  // namespace

ScriptRunner::ScriptRunner(Script script, engine::Engine& engine, const engine::ComponentRegistry& registry,
                           double startClock, std::ostream& report)
    : script_(std::move(script)), engine_(&engine), registry_(&registry), startClock_(startClock), report_(&report) {}

double ScriptRunner::Now() const { return engine::Time::Clock() - startClock_; }

// Entries are in time order, so the loop stops at the first one not yet due, and one long frame
// may carry several. With the clock at 0.4999995, an entry at 0.5 still plays now, because adding
// the slack gives 0.5000005.
void ScriptRunner::BeforeFrame() {
  const double now = Now();
  const auto& entries = script_.Entries();
  while (next_ < entries.size() && entries[next_].time <= now + kTimeSlack) Carry(entries[next_++]);
}

// Leaves next_ at the end, so a second call reports nothing more.
void ScriptRunner::Finish() {
  const auto& entries = script_.Entries();
  for (; next_ < entries.size(); ++next_)
    Fail(entries[next_], "not reached: the run ended " + std::to_string(Now()) + " s after the script began");
}

void ScriptRunner::Carry(const ScriptEntry& entry) {
  using Kind = ScriptEntry::Kind;
  switch (entry.kind) {
    case Kind::Tap: engine_->touch().Tap(entry.point); break;
    case Kind::FingerDown:
      // insert reports false for a finger already in the set, so a second press is refused before
      // the touch input sees it. The set holds only fingers pressed by FingerDown entries; a Tap
      // does not enter it.
      if (!fingersDown_.insert(entry.finger).second)
        return Fail(entry, "finger " + std::to_string(entry.finger) + " is already down");
      engine_->touch().PressFinger(entry.finger, entry.point);
      break;
    case Kind::FingerUp:
      // erase returns how many it removed, so 0 means this script has no such finger down.
      if (fingersDown_.erase(entry.finger) == 0) return Fail(entry, "finger " + std::to_string(entry.finger) + " is not down");
      engine_->touch().ReleaseFinger(entry.finger);
      break;
    case Kind::KeyDown: engine_->keyboard().SetKey(entry.key, true); break;
    case Kind::KeyUp: engine_->keyboard().SetKey(entry.key, false); break;
    // Returns rather than breaks: CallOperation counts a successful call itself, and falling
    // through to the count below would add it twice.
    case Kind::Call: return Call(entry);
  }
  ++played_;
}

// Each look-up needs the result of the one before, and the first that finds nothing ends the entry
// with its own reason.
void ScriptRunner::Call(const ScriptEntry& entry) {
  engine::GameObject* object = engine_->scene().FindObject(entry.object);
  if (!object) return Fail(entry, "no active object is called '" + entry.object + "'");
  const engine::ComponentType* type = registry_->FindComponentType(entry.component);
  if (!type) return Fail(entry, "no component type is called '" + entry.component + "'");
  engine::Component* component = ComponentOfType(*object, *type, *registry_);
  if (!component) return Fail(entry, "'" + entry.object + "' has no " + entry.component);
  // Asked of the type the entry names, not of the held component's own type, which may be a
  // different one that passed IsA.
  const engine::OperationDescriptor* operation = type->FindOperation(entry.operation);
  if (!operation) return Fail(entry, entry.component + " has no operation '" + entry.operation + "'");
  CallOperation(entry, *component, *operation);
}

void ScriptRunner::CallOperation(const ScriptEntry& entry, engine::Component& component,
                                 const engine::OperationDescriptor& operation) {
  using engine::ArgumentKind;
  const engine::Json& argument = entry.argument;
  const ArgumentKind kind = operation.Kind();
  // Settled before the call, because reading a JSON value as the wrong type throws, and reading
  // too large a number as int would silently change it.
  const bool fits = [&] {
    switch (kind) {
      case ArgumentKind::None: return argument.is_null();
      case ArgumentKind::Int: return FitsInt(argument);
      case ArgumentKind::Float: return Script::FitsFloat(argument);
      case ArgumentKind::Bool: return argument.is_boolean();
      case ArgumentKind::String:
      // A string fits both kinds, but null fits only Object, where it stands for no object.
      case ArgumentKind::Object: return argument.is_string() || (kind == ArgumentKind::Object && argument.is_null());
    }
    return false;
  }();
  const std::string what = entry.component + "." + entry.operation;
  if (!fits) {
    // Here the argument is never null, so there is always a value to show; the other kinds may
    // have got null, which is written as "none".
    if (kind == ArgumentKind::None) return Fail(entry, what + " takes no argument (got " + argument.dump() + ")");
    return Fail(entry, what + " takes " + std::string(engine::DescribeArgumentKind(kind)) + " (got " +
                           (argument.is_null() ? std::string("none") : argument.dump()) + ")");
  }
  // The numbers the operation's registration accepts, as in a listener entry of a scene file.
  if (const auto& range = operation.Range(); range && argument.is_number() && !range->Contains(argument.get<double>()))
    return Fail(entry, what + " takes a number from " + engine::NumberRange::Format(range->Min()) + " to " +
                           engine::NumberRange::Format(range->Max()) + " (got " + argument.dump() + ")");
  // Stays null when the entry gives null, and the operation then receives a null pointer. A name
  // that finds no object fails instead.
  engine::GameObject* objectArgument = nullptr;
  if (kind == ArgumentKind::Object && argument.is_string()) {
    objectArgument = engine_->scene().FindObject(argument.get_ref<const std::string&>());
    if (!objectArgument) return Fail(entry, "no active object is called " + argument.dump());
  }
  // The branch is chosen by the stored function's type while the check above went by Kind(), so
  // the two must agree for each operation.
  std::visit(
      [&](const auto& call) {
        using Call = std::decay_t<decltype(call)>;
        // These must be compile-time branches, as each call compiles only for its own signature.
        // The last else takes the object-taking function.
        if constexpr (std::is_same_v<Call, std::function<void(engine::Component&)>>) call(component);
        else if constexpr (std::is_same_v<Call, std::function<void(engine::Component&, int)>>) call(component, argument.get<int>());
        else if constexpr (std::is_same_v<Call, std::function<void(engine::Component&, float)>>) call(component, argument.get<float>());
        else if constexpr (std::is_same_v<Call, std::function<void(engine::Component&, bool)>>) call(component, argument.get<bool>());
        else if constexpr (std::is_same_v<Call, std::function<void(engine::Component&, const std::string&)>>)
          call(component, argument.get_ref<const std::string&>());
        else call(component, objectArgument);
      },
      operation.GetCall());
  ++played_;
}

// Does not stop the script; later entries still play. It returns void so that callers can report
// and leave in one statement.
void ScriptRunner::Fail(const ScriptEntry& entry, const std::string& reason) {
  ++failed_;
  *report_ << "pegfall: " << script_.Where(entry.line) << reason << "\n";
}
