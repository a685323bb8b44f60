// The publish-and-subscribe hub of views, records and managers: callbacks keyed by event text.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/core/ListenerId.h"

namespace tarnquill {

class CallbackEventDispatcher;

// What a listener receives: the dispatch's arguments, or the dispatcher when none were given.
class EventArgs {
 public:
  EventArgs(CallbackEventDispatcher* dispatcher, std::vector<std::any> values)
      : dispatcher_(dispatcher), values_(std::move(values)) {}

  // True when the dispatch passed arguments (a single null counts as one).
  bool hasArguments() const { return !values_.empty(); }
  size_t size() const { return values_.size(); }
  const std::any& operator[](size_t i) const { return values_.at(i); }
  // The i-th argument as T (throws std::bad_any_cast on a wrong type).
  template <class T>
  T get(size_t i = 0) const {
    return std::any_cast<T>(values_.at(i));
  }
  // The i-th argument as T, or the fallback when absent or of another type.
  template <class T>
  T getOr(size_t i, T fallback) const {
    if (i >= values_.size()) return fallback;
    if (const T* p = std::any_cast<T>(&values_[i])) return *p;
    return fallback;
  }
  // The dispatching object (valid while the dispatch runs).
  CallbackEventDispatcher* dispatcher() const { return dispatcher_; }
  template <class T>
  T* dispatcherAs() const {
    return dynamic_cast<T*>(dispatcher_);
  }

 private:
  CallbackEventDispatcher* dispatcher_;
  std::vector<std::any> values_;
};

// "The same method of the same object": an owner and a method key.
struct ListenerId {
  const void* owner = nullptr;
  std::string method;
  bool operator==(const ListenerId&) const = default;
};

// The method key of a member function pointer (the platform's, so both libraries agree).
using platform::methodKey;

using EventCallback = std::function<void(const EventArgs&)>;

class CallbackEventDispatcher : public platform::Lifetime {
 public:
  CallbackEventDispatcher() = default;
  CallbackEventDispatcher(const CallbackEventDispatcher&) = delete;
  CallbackEventDispatcher& operator=(const CallbackEventDispatcher&) = delete;
  ~CallbackEventDispatcher() override = default;

  // Appends the callback unless the same one is registered under the key. A callback whose
  // `alive` token has expired is never called and is dropped.
  void addEventListener(const std::string& key, ListenerId id, EventCallback callback, std::weak_ptr<void> alive = {});
  // Takes the callback out; while the key is being dispatched its slot is only emptied.
  void removeEventListener(const std::string& key, const ListenerId& id);

  // Method of an object: found again by the object and the method.
  template <class T>
  void addEventListener(const std::string& key, T* owner, void (T::*method)(const EventArgs&)) {
    addEventListener(
        key, ListenerId{owner, tarnquill::methodKey(method)},
        [owner, method](const EventArgs& a) { (owner->*method)(a); }, tokenOf(owner));
  }
  template <class T>
  void addEventListener(const std::string& key, T* owner, void (T::*method)()) {
    addEventListener(
        key, ListenerId{owner, tarnquill::methodKey(method)}, [owner, method](const EventArgs&) { (owner->*method)(); },
        tokenOf(owner));
  }
  template <class T, class M>
  void removeEventListener(const std::string& key, T* owner, M method) {
    removeEventListener(key, ListenerId{owner, tarnquill::methodKey(method)});
  }

  // Calls the key's callbacks with the dispatcher as their argument.
  void dispatchEvent(const std::string& key);
  // Calls the key's callbacks with exactly these arguments.
  template <class A0, class... A>
  void dispatchEvent(const std::string& key, A0&& a0, A&&... rest) {
    std::vector<std::any> values;
    values.reserve(1 + sizeof...(A));
    values.emplace_back(std::forward<A0>(a0));
    (values.emplace_back(std::forward<A>(rest)), ...);
    dispatchWith(key, std::move(values));
  }
  void dispatchEventWith(const std::string& key, std::vector<std::any> values) { dispatchWith(key, std::move(values)); }

  // Whether a live callback is registered under the key.
  bool hasEventListener(const std::string& key) const;
  // Number of live callbacks under the key.
  size_t listenerCount(const std::string& key) const;
  // Whether this id is registered (live) under the key.
  bool hasListener(const std::string& key, const ListenerId& id) const;

 private:
  struct Slot {
    ListenerId id;
    EventCallback callback;
    std::weak_ptr<void> alive;
    bool tracked = false;
    bool dead() const { return tracked && alive.expired(); }
  };

  template <class T>
  static std::weak_ptr<void> tokenOf(T* owner) {
    return platform::lifeTokenOf(owner);
  }

  void dispatchWith(const std::string& key, std::vector<std::any> values);
  bool isDispatching(const std::string& key) const;
  static void compact(std::vector<std::optional<Slot>>& list);

  std::map<std::string, std::vector<std::optional<Slot>>> events_;
  std::vector<std::string> dispatchingEvents_;
};

}  // namespace tarnquill
