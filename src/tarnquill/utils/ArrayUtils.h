// List helpers of the general library.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/time/Random.h"

namespace tarnquill {

struct ArrayUtils {
  // Empties the list in place, so every holder sees it empty; no list, nothing.
  template <class T>
  static void removeAllFromVector(std::vector<T>* list) {
    if (list) list->clear();
  }

  // Removes the first element equal to the item; false when absent.
  template <class T>
  static bool removeFromVector(std::vector<T>* list, const T& item) {
    if (!list) return false;
    auto it = std::find(list->begin(), list->end(), item);
    if (it == list->end()) return false;
    list->erase(it);
    return true;
  }
  // A none item is never in the list.
  template <class T>
  static bool removeFromVector(std::vector<T*>* list, std::nullptr_t) {
    (void)list;
    return false;
  }

  // A uniformly chosen element, taken out unless remove is false; none for an empty list.
  template <class T>
  static std::optional<T> getRandomValueFromArray(std::vector<T>* list, bool remove = true,
                                                  platform::RandomStream& random = platform::Random::play()) {
    if (!list || list->empty()) return std::nullopt;
    const size_t index = static_cast<size_t>(std::floor(random.next() * static_cast<double>(list->size())));
    const size_t i = std::min(index, list->size() - 1);
    T value = (*list)[i];
    if (remove) list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
    return value;
  }

  // A new list with the same elements in random order; the given one is unchanged.
  template <class T>
  static std::vector<T> randomizeArray(const std::vector<T>& array,
                                       platform::RandomStream& random = platform::Random::play()) {
    std::vector<T> copy = array;
    std::vector<T> out;
    out.reserve(copy.size());
    while (auto v = getRandomValueFromArray(&copy, true, random)) out.push_back(*v);
    return out;
  }

  // The trimmed text split at single blanks, each piece read as a number (NaN when none).
  static std::vector<double> parseFloatArray(const std::string& text);
  static std::vector<double> parseIntArray(const std::string& text);
};

}  // namespace tarnquill
