#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/actions/ListenerList.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Core::HelperComponents {

// The part both relays share: pass the other object of a contact to a listener list when its
// tag is one of the relay's, then destroy the relay's own object if asked. The listeners may
// destroy either object: the listeners after that one are skipped, and the relay checks that it
// still lives before it goes on.
class TagRelay {
 public:
  // True when `tag` is one of `tags` (exact, case-sensitive).
  template <class TagEntry, class Read>
  static bool Matches(std::span<const TagEntry> tags, std::string_view tag, Read read) {
    for (const TagEntry& entry : tags)
      if (read(entry) == tag) return true;
    return false;
  }
  static void Deliver(engine::Component& relay, engine::GameObject& other,
                      engine::ListenerList<engine::GameObject*>& listeners, bool destroyAfter);
};

}  // namespace Core::HelperComponents
