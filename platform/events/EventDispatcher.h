// Listeners by event type, ordered by priority then registration, called on a snapshot.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/core/ListenerId.h"
#include "platform/events/Event.h"

namespace platform {

class EventDispatcher : public Lifetime {
 public:
  using Listener = std::function<void(Event&)>;

  EventDispatcher() = default;
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;
  ~EventDispatcher() override;

  // Registers a listener under its identity. A second registration of the same identity (and
  // phase) is ignored and keeps its first priority. Higher priorities hear the event first;
  // equal ones in registration order. A listener whose `alive` token has expired is skipped.
  void addEventListener(std::string_view type, ListenerId id, Listener listener, std::weak_ptr<void> alive = {},
                        bool useCapture = false, int priority = 0);
  // A method of an object, found again by the object and the method.
  template <class T>
  void addEventListener(std::string_view type, T* owner, void (T::*method)(Event&), bool useCapture = false,
                        int priority = 0) {
    addEventListener(
        type, ListenerId{owner, platform::methodKey(method)}, [owner, method](Event& e) { (owner->*method)(e); },
        lifeTokenOf(owner), useCapture, priority);
  }
  template <class T>
  void addEventListener(std::string_view type, T* owner, void (T::*method)(), bool useCapture = false,
                        int priority = 0) {
    addEventListener(
        type, ListenerId{owner, platform::methodKey(method)}, [owner, method](Event&) { (owner->*method)(); },
        lifeTokenOf(owner), useCapture, priority);
  }

  // Takes the listener out; if a dispatch is running it is not called any more.
  void removeEventListener(std::string_view type, const ListenerId& id, bool useCapture = false);
  template <class T, class M>
  void removeEventListener(std::string_view type, T* owner, M method, bool useCapture = false) {
    removeEventListener(type, ListenerId{owner, platform::methodKey(method)}, useCapture);
  }

  // Whether a live listener (either phase) is registered for the type on this object.
  bool hasEventListener(std::string_view type) const;
  bool hasListener(std::string_view type, const ListenerId& id, bool useCapture = false) const;

  // Dispatches the event with this object as target; display objects send it through the
  // tree (capture, target, bubble). Returns false when a listener prevented the default.
  bool dispatchEvent(Event& event) { return dispatchThrough(event); }
  // A plain event of the type.
  bool dispatchEvent(std::string_view type, bool bubbles = false, bool cancelable = false);

  // Sends a fresh event of the type (enterFrame, activate, deactivate) to every living
  // dispatcher that listens for it, on the stage or not, in the order they started listening.
  static void broadcast(std::string_view type);

 protected:
  // One registration; shared with running dispatches, which skip it once removed.
  struct Record {
    ListenerId id;
    Listener listener;
    std::weak_ptr<void> alive;
    bool tracked = false;
    bool capture = false;
    int priority = 0;
    bool removed = false;
    bool dead() const { return removed || (tracked && alive.expired()); }
  };
  using Snapshot = std::vector<std::shared_ptr<Record>>;

  // The dispatch itself; here the target phase only.
  virtual bool dispatchThrough(Event& event);
  // Something that keeps this object alive while its listeners run (display objects).
  virtual std::shared_ptr<void> keepAlive() { return {}; }
  // Prepares an event for a new dispatch from this target.
  void beginDispatch(Event& event);
  // This object's listeners of the type and phase as they stand now.
  Snapshot snapshotListeners(std::string_view type, bool capturePhase);
  // Runs a snapshot with this object as current target; listeners removed meanwhile and
  // those of dead owners are skipped. False when this object died meanwhile.
  bool runListeners(Event& event, const Snapshot& snapshot);

 private:
  std::map<std::string, Snapshot, std::less<>> listeners_;
  unsigned broadcastMask_ = 0;
};

}  // namespace platform
