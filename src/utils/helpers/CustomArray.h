// A reusable list: cleared for each use and grown only when it first runs out of slots.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace pelloria {

template <class T>
class CustomArray {
 public:
  explicit CustomArray(std::size_t capacity = 0) : data(capacity) {}

  // The slots; items are in 0 to length − 1, the rest are empty.
  std::vector<T> data;
  std::size_t length = 0;

  void push(T item) {
    if (length < data.size()) {
      data[length] = std::move(item);
    } else {
      data.push_back(std::move(item));
    }
    ++length;
  }

  // The last item taken out, or none when the list is empty.
  std::optional<T> pop() {
    if (length == 0) return std::nullopt;
    --length;
    T item = std::move(data[length]);
    data[length] = T{};
    return item;
  }

  // Empties the used slots and keeps the array's size.
  void clear() {
    for (std::size_t i = 0; i < length; ++i) data[i] = T{};
    length = 0;
  }

  T* begin() { return data.data(); }
  T* end() { return data.data() + length; }
  const T* begin() const { return data.data(); }
  const T* end() const { return data.data() + length; }
  const T& operator[](std::size_t i) const { return data[i]; }
};

}  // namespace pelloria
