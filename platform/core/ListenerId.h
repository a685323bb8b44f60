// Listener identity (an owner and a method key) and owner-aware callbacks for the platform.
#pragma once

#include <concepts>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "platform/core/Lifetime.h"

namespace platform {

// "The same method of the same object": found again by its owner and a method key.
struct ListenerId {
  const void* owner = nullptr;
  std::string method;
  bool operator==(const ListenerId&) const = default;
};

// The key of a member function pointer: its type and its bytes.
template <class M>
std::string methodKey(M method) {
  static_assert(std::is_member_function_pointer_v<M>);
  std::string key = typeid(M).name();
  key.push_back('#');
  char bytes[sizeof(M)];
  std::memcpy(bytes, &method, sizeof(M));
  key.append(bytes, sizeof(M));
  return key;
}

// The liveness token of an owner that derives from Lifetime; an empty token otherwise.
template <class T>
std::weak_ptr<void> lifeTokenOf(const T* owner) {
  if constexpr (std::is_base_of_v<Lifetime, T>) {
    if (owner) return owner->lifeToken();
  }
  return {};
}

// True when the token was taken from a living owner (it may have expired since).
inline bool isTrackedToken(const std::weak_ptr<void>& token) {
  const std::weak_ptr<void> none;
  return token.owner_before(none) || none.owner_before(token);
}

// A parameterless callback that is skipped once its owner has died.
class Callback {
 public:
  Callback() = default;
  Callback(std::nullptr_t) {}
  template <class F>
  requires(!std::same_as<std::decay_t<F>, Callback> && std::invocable<F&>) Callback(F f, std::weak_ptr<void> alive = {})
      : fn_(std::move(f)), alive_(std::move(alive)) {
    tracked_ = isTrackedToken(alive_);
  }

  // A method of an owner; dropped when the owner (a Lifetime) dies.
  template <class T>
  static Callback bind(T* owner, void (T::*method)()) {
    return Callback([owner, method] { (owner->*method)(); }, lifeTokenOf(owner));
  }

  explicit operator bool() const { return static_cast<bool>(fn_); }
  // False when there is nothing to call or the owner has died.
  bool callable() const { return fn_ && !(tracked_ && alive_.expired()); }
  // Calls it when callable; returns whether it ran.
  bool operator()() const {
    if (!callable()) return false;
    auto fn = fn_;  // the callback may replace itself while it runs
    fn();
    return true;
  }

 private:
  std::function<void()> fn_;
  std::weak_ptr<void> alive_;
  bool tracked_ = false;
};

}  // namespace platform
