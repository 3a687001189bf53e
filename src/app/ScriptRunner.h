#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <set>
#include <string>

#include "app/Script.h"

namespace engine {
class ComponentRegistry;
class Component;
class Engine;
class OperationDescriptor;
}  // namespace engine

// Plays a Script into a running engine: call BeforeFrame before each frame, and the entries
// whose time has come (game clock since `startClock`) are carried out, so their input is taken
// in by that frame's input phase:
//   taps and fingers go to the engine's touch input as injected fingers, keys to its keyboard;
//   a call finds the first active object of that name, the component of that registered type
//   on it, and the operation the type registers, and calls it with the entry's argument
//   (checked against the operation's argument kind).
// An entry that cannot be carried out (no such object, a finger already down, an argument of
// the wrong kind...) is reported on `report` as "pegfall: FILE:LINE: reason" and counted;
// Finish reports the entries the run ended before.
class ScriptRunner {
 public:
  ScriptRunner(Script script, engine::Engine& engine, const engine::ComponentRegistry& registry, double startClock,
               std::ostream& report);

  void BeforeFrame();
  // Reports the entries not reached by the end of the run.
  void Finish();

  const Script& script() const { return script_; }
  std::size_t Played() const { return played_; }
  // Entries that were reported (not carried out, or not reached by Finish).
  std::size_t Failed() const { return failed_; }
  // Game seconds since the start of the script.
  double Now() const;

 private:
  void Carry(const ScriptEntry& entry);
  void Call(const ScriptEntry& entry);
  void CallOperation(const ScriptEntry& entry, engine::Component& component, const engine::OperationDescriptor& operation);
  void Fail(const ScriptEntry& entry, const std::string& reason);

  Script script_;
  engine::Engine* engine_;
  const engine::ComponentRegistry* registry_;
  double startClock_;
  std::ostream* report_;
  std::size_t next_ = 0;
  std::size_t played_ = 0;
  std::size_t failed_ = 0;
  std::set<std::int64_t> fingersDown_;
};
