/*
 * Keeps entries sorted by creation index, so one binary search finds the place for both insertion
 * and removal. Removal only blanks an entry; a sweep compacts the vector later, outside a pass.
 */
#include "platform/core/ComponentList.h"

#include <algorithm>

namespace engine {

namespace {
// Below this many holes a sweep is not worth its walk.
constexpr std::size_t kMinHolesToSweep = 32;
}  // namespace

std::size_t ComponentList::PlaceOf(std::uint64_t creation) const {
  const auto at = std::lower_bound(entries_.begin(), entries_.end(), creation,
                                   [](const Entry& e, std::uint64_t c) { return e.creation < c; });
  return static_cast<std::size_t>(at - entries_.begin());
}

void ComponentList::Insert(Component& component, std::uint64_t creation) {
  const std::size_t place = PlaceOf(creation);
  if (place < entries_.size() && entries_[place].creation == creation) {
    if (entries_[place].component) return;
    entries_[place].component = &component;
    --holes_;
  } else {
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(place), Entry{creation, &component});
    // The insertion pushed the current entry one place right: with the cursor at 3, inserting at 1
    // moves it to 4.
    if (inPass_ && place <= cursor_) ++cursor_;
  }
  ++version_;
}

void ComponentList::Remove(const Component& component, std::uint64_t creation) {
  const std::size_t place = PlaceOf(creation);
  if (place >= entries_.size() || entries_[place].component != &component) return;
  entries_[place].component = nullptr;
  ++holes_;
  ++version_;
  SweepIfWorthIt();
}

void ComponentList::SweepIfWorthIt() {
  // Erasing mid-pass would shift entries under the cursor. With 32 holes, 64 entries are swept but
  // 65 are not yet.
  if (inPass_ || holes_ < kMinHolesToSweep || holes_ * 2 < entries_.size()) return;
  std::erase_if(entries_, [](const Entry& e) { return e.component == nullptr; });
  holes_ = 0;
}

}  // namespace engine
