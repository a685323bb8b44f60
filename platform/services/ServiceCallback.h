// A report or an answer of an outside-service client: a function that is skipped once its
// owner has died.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/core/ListenerId.h"

namespace platform {

template <class... Args>
class ServiceCallback {
 public:
  ServiceCallback() = default;
  ServiceCallback(std::nullptr_t) {}
  // `alive`: the owner's liveness token; an empty one is never dropped.
  template <class F>
  requires(!std::same_as<std::decay_t<F>, ServiceCallback> && std::invocable<F&, Args...>)
      ServiceCallback(F f, std::weak_ptr<void> alive = {})
      : fn_(std::move(f)), alive_(std::move(alive)), tracked_(isTrackedToken(alive_)) {}

  // False when there is nothing to call or the owner has died.
  bool callable() const { return fn_ && !(tracked_ && alive_.expired()); }
  explicit operator bool() const { return callable(); }
  // Calls it when callable; returns whether it ran.
  bool operator()(Args... args) const {
    if (!callable()) return false;
    auto fn = fn_;  // the callee may replace the slot this lives in
    fn(std::forward<Args>(args)...);
    return true;
  }

 private:
  std::function<void(Args...)> fn_;
  std::weak_ptr<void> alive_;
  bool tracked_ = false;
};

}  // namespace platform
