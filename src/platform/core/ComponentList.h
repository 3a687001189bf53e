#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

// Components in creation order, kept by the scene for one purpose (the components with a
// per-frame hook, the enabled sprites, every live canvas ...), so a pass walks only the
// components it is about. Not owning.
//
// Removing leaves a hole (the entry's component reads null) that keeps its creation index, so
// a pass under way is never shifted by it and the entry is reused if the same component comes
// back before the holes are swept; the holes are swept out once they are the larger part and
// no pass is under way. Inserting during a pass keeps the pass on the component it is at:
// a component inserted ahead of the cursor is met later in the same pass, one inserted behind
// it is not (it would have been met already, had it been there).
class ComponentList {
 public:
  struct Entry {
    std::uint64_t creation;
    Component* component;  // null: removed
  };

  // Adds `component` (creation index `creation`) at its place; nothing if it is already in.
  void Insert(Component& component, std::uint64_t creation);
  // Takes `component` out; nothing if it is not in.
  void Remove(const Component& component, std::uint64_t creation);

  // Calls `visit(Component&)` for each member in creation order, members inserted ahead of the
  // cursor during the pass included. Passes over one list do not nest.
  template <class Visit>
  void Pass(Visit&& visit) {
    inPass_ = true;
    for (cursor_ = 0; cursor_ < entries_.size(); ++cursor_)
      if (Component* c = entries_[cursor_].component) visit(*c);
    inPass_ = false;
    SweepIfWorthIt();
  }

  // The raw entries (holes included) for read-only walks that change nothing.
  const std::vector<Entry>& Entries() const { return entries_; }
  std::size_t Count() const { return entries_.size() - holes_; }
  // Moves on each time the membership changes: lets a reader keep what it made from the list.
  std::uint64_t Version() const { return version_; }

 private:
  std::size_t PlaceOf(std::uint64_t creation) const;
  void SweepIfWorthIt();

  std::vector<Entry> entries_;
  std::size_t holes_ = 0;
  std::size_t cursor_ = 0;
  std::uint64_t version_ = 0;
  bool inPass_ = false;
};

}  // namespace engine
