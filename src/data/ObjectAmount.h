// A pair of an object and an amount (boosters given for one level).
#pragma once

#include <utility>

namespace pelloria {

template <class T>
class ObjectAmount {
 private:
  T object_;

 public:
  explicit ObjectAmount(T object, int amount = 1) : object_(std::move(object)), amount(amount) {}
  const T& object() const { return object_; }

  int amount;
};

}  // namespace pelloria
