#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

namespace engine {

// The last `Capacity` values added, oldest first. Its storage is filled once and then reused:
// adding to a full list overwrites the oldest entry in place (a string in it keeps its room),
// so a record kept on every frame allocates nothing once the list is full.
template <class T, std::size_t Capacity>
class RecentList {
  static_assert(Capacity > 0);

 public:
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    const_iterator() = default;
    const_iterator(const RecentList* list, std::size_t index) : list_(list), index_(index) {}
    const T& operator*() const { return (*list_)[index_]; }
    const T* operator->() const { return &(*list_)[index_]; }
    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++index_;
      return before;
    }
    bool operator==(const const_iterator& other) const { return index_ == other.index_; }

   private:
    const RecentList* list_ = nullptr;
    std::size_t index_ = 0;
  };

  // Writes a new newest value through `fill(T& slot)`: into a fresh slot, or over the oldest.
  template <class Fill>
  void Add(Fill&& fill) {
    if (items_.size() < Capacity) {
      if (items_.empty()) items_.reserve(Capacity);
      fill(items_.emplace_back());
      return;
    }
    fill(items_[oldest_]);
    oldest_ = (oldest_ + 1) % Capacity;
  }

  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  // 0 is the oldest kept.
  const T& operator[](std::size_t index) const { return items_[(oldest_ + index) % items_.size()]; }
  const T& back() const { return (*this)[items_.size() - 1]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, items_.size()}; }

 private:
  std::vector<T> items_;
  std::size_t oldest_ = 0;  // where the oldest is once the list is full
};

}  // namespace engine
