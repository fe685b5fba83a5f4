// The engine's record of the windows it dresses, looked up by window handle on
// every message those windows get. Portable and free of the C++ library's
// containers: the engine DLL is built without exceptions, and a failed
// allocation here is an answer (false), not a throw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace skin_engine {

// Keys (window handles as numbers) to pointers, kept sorted by key so a
// lookup is a binary search: a few compares for the keypad's fifty windows.
// The table owns nothing it points to.
template <typename T>
class WindowTable {
 public:
  WindowTable() = default;
  WindowTable(const WindowTable&) = delete;
  WindowTable& operator=(const WindowTable&) = delete;
  ~WindowTable() { std::free(entries_); }

  std::size_t size() const { return size_; }
  std::uintptr_t KeyAt(std::size_t i) const { return entries_[i].key; }
  T* ValueAt(std::size_t i) const { return entries_[i].value; }

  T* Find(std::uintptr_t key) const {
    const std::size_t i = LowerBound(key);
    return i < size_ && entries_[i].key == key ? entries_[i].value : nullptr;
  }

  // False when the key is there already or no memory could be had; the table
  // is then unchanged.
  bool Insert(std::uintptr_t key, T* value) {
    const std::size_t i = LowerBound(key);
    if (i < size_ && entries_[i].key == key) return false;
    if (size_ == capacity_) {
      const std::size_t grown = capacity_ ? 2 * capacity_ : 64;
      auto* bigger = static_cast<Entry*>(std::realloc(entries_, grown * sizeof(Entry)));
      if (bigger == nullptr) return false;
      entries_ = bigger;
      capacity_ = grown;
    }
    std::memmove(entries_ + i + 1, entries_ + i, (size_ - i) * sizeof(Entry));
    entries_[i] = Entry{key, value};
    ++size_;
    return true;
  }

  // Takes the key out and gives back what it pointed to (null if absent).
  T* Remove(std::uintptr_t key) {
    const std::size_t i = LowerBound(key);
    if (i >= size_ || entries_[i].key != key) return nullptr;
    T* value = entries_[i].value;
    std::memmove(entries_ + i, entries_ + i + 1, (size_ - i - 1) * sizeof(Entry));
    --size_;
    return value;
  }

 private:
  struct Entry {
    std::uintptr_t key;
    T* value;
  };

  // The first place whose key is not below `key`.
  std::size_t LowerBound(std::uintptr_t key) const {
    std::size_t low = 0, high = size_;
    while (low < high) {
      const std::size_t mid = low + (high - low) / 2;
      if (entries_[mid].key < key) {
        low = mid + 1;
      } else {
        high = mid;
      }
    }
    return low;
  }

  Entry* entries_ = nullptr;
  std::size_t size_ = 0, capacity_ = 0;
};

}  // namespace skin_engine
