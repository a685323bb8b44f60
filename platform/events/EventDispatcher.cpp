// Listeners by event type, ordered by priority then registration, called on a snapshot.
#include "platform/events/EventDispatcher.h"

#include <algorithm>

namespace platform {
namespace {

// Types sent to every listening dispatcher rather than through the tree.
constexpr std::string_view kBroadcastTypes[] = {Event::ENTER_FRAME, Event::ACTIVATE, Event::DEACTIVATE};

// The result is the slot in kBroadcastTypes and gBroadcast and also the bit in broadcastMask_, so
// the 3 here and both arrays must change together. Other types give -1.
int broadcastIndex(std::string_view type) {
  for (int i = 0; i < 3; ++i) {
    if (kBroadcastTypes[i] == type) return i;
  }
  return -1;
}

// The raw pointer cannot tell whether the dispatcher still exists, so it is used only after the
// token beside it has been locked.
struct BroadcastEntry {
  EventDispatcher* dispatcher;
  std::weak_ptr<void> alive;
};

// Entries stand in the order the dispatchers began to listen. One stays after its dispatcher's
// last listener is removed and leaves only once its token has expired.
std::vector<BroadcastEntry> gBroadcast[3];

}  // namespace

EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::addEventListener(std::string_view type, ListenerId id, Listener listener,
                                       std::weak_ptr<void> alive, bool useCapture, int priority) {
  // Calling an empty std::function would throw during a dispatch.
  if (!listener) return;
  auto it = listeners_.find(type);
  if (it == listeners_.end()) it = listeners_.emplace(std::string(type), Snapshot{}).first;
  auto& list = it->second;
  // Drop listeners of dead owners: a new owner may live at the same address.
  list.erase(std::remove_if(list.begin(), list.end(), [](const auto& r) { return r->dead(); }), list.end());
  // The phase is part of the identity, so one id can be registered once for capture and once
  // without it.
  for (const auto& r : list) {
    if (r->capture == useCapture && r->id == id) return;  // keeps its first priority
  }
  auto record = std::make_shared<Record>();
  record->id = std::move(id);
  record->listener = std::move(listener);
  // Read before the token is moved away on the next line. An absent token and an expired one both
  // report expired(), so this flag tells a listener without an owner from one whose owner died.
  record->tracked = isTrackedToken(alive);
  record->alive = std::move(alive);
  record->capture = useCapture;
  record->priority = priority;
  // After every listener of the same or a higher priority.
  auto pos = std::find_if(list.begin(), list.end(), [priority](const auto& r) { return r->priority < priority; });
  // With priorities 5, 0, 0 in the list, a new 3 goes in after the 5 and a new 0 goes to the end.
  list.insert(pos, std::move(record));

  const int b = broadcastIndex(type);
  // The bit is not cleared on removal, so a dispatcher that stops and starts listening again keeps
  // its one entry and is not called twice per broadcast.
  if (b >= 0 && !(broadcastMask_ & (1u << b))) {
    broadcastMask_ |= 1u << b;
    gBroadcast[b].push_back({this, lifeToken()});
  }
}

void EventDispatcher::removeEventListener(std::string_view type, const ListenerId& id, bool useCapture) {
  auto it = listeners_.find(type);
  if (it == listeners_.end()) return;
  auto& list = it->second;
  for (auto r = list.begin(); r != list.end(); ++r) {
    if ((*r)->capture == useCapture && (*r)->id == id) {
      (*r)->removed = true;  // a running dispatch skips it
      // Running dispatches hold their own shared_ptr to the record, so erasing it here does not
      // disturb them. The iterator is invalid afterwards, hence the immediate return.
      list.erase(r);
      return;
    }
  }
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
  if (listeners_.empty()) return false;
  auto it = listeners_.find(type);
  if (it == listeners_.end()) return false;
  // Records of dead owners stay in the list until the next add or snapshot, so a non-empty list is
  // not enough.
  return std::any_of(it->second.begin(), it->second.end(), [](const auto& r) { return !r->dead(); });
}

bool EventDispatcher::hasListener(std::string_view type, const ListenerId& id, bool useCapture) const {
  auto it = listeners_.find(type);
  if (it == listeners_.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(),
                     [&](const auto& r) { return !r->dead() && r->capture == useCapture && r->id == id; });
}

bool EventDispatcher::dispatchEvent(std::string_view type, bool bubbles, bool cancelable) {
  Event e(type, bubbles, cancelable);
  return dispatchThrough(e);
}

void EventDispatcher::beginDispatch(Event& event) {
  event.target_ = this;
  event.currentTarget_ = nullptr;
  event.phase_ = EventPhase::None;
  event.stopped_ = false;
  event.stoppedImmediately_ = false;
}

bool EventDispatcher::dispatchThrough(Event& event) {
  beginDispatch(event);
  auto hold = keepAlive();
  const Snapshot listeners = snapshotListeners(event.type(), false);
  event.phase_ = EventPhase::AtTarget;
  runListeners(event, listeners);
  // Only the event and locals are used from here on, because a listener may have destroyed this
  // object when keepAlive() returned nothing.
  event.currentTarget_ = nullptr;
  event.phase_ = EventPhase::None;
  return !event.isDefaultPrevented();
}

EventDispatcher::Snapshot EventDispatcher::snapshotListeners(std::string_view type, bool capturePhase) {
  Snapshot out;
  auto it = listeners_.find(type);
  if (it == listeners_.end()) return out;
  auto& list = it->second;
  list.erase(std::remove_if(list.begin(), list.end(), [](const auto& r) { return r->dead(); }), list.end());
  for (const auto& r : list) {
    if (r->capture == capturePhase) out.push_back(r);
  }
  return out;
}

bool EventDispatcher::runListeners(Event& event, const Snapshot& snapshot) {
  if (snapshot.empty()) return true;
  std::weak_ptr<void> self = lifeToken();
  for (const auto& r : snapshot) {
    if (r->dead()) continue;
    event.currentTarget_ = this;
    Listener call = r->listener;  // the record may be removed while it runs
    call(event);
    // Must come straight after the call, before anything touches this object again.
    if (self.expired()) return false;
    // Only the immediate stop ends the loop; after stopPropagation() the object's other listeners
    // still run.
    if (event.stoppedImmediately_) break;
  }
  return true;
}

void EventDispatcher::broadcast(std::string_view type) {
  const int b = broadcastIndex(type);
  if (b < 0) return;
  auto& list = gBroadcast[b];
  list.erase(std::remove_if(list.begin(), list.end(), [](const auto& e) { return e.alive.expired(); }), list.end());
  // Listeners may register new dispatchers, which would reallocate the list during the loop. Those
  // added now first hear the next broadcast.
  const std::vector<BroadcastEntry> snapshot = list;
  for (const auto& entry : snapshot) {
    auto alive = entry.alive.lock();  // holds the token only, not the object
    if (!alive) continue;
    EventDispatcher* d = entry.dispatcher;
    if (!d->hasEventListener(type)) continue;
    auto hold = d->keepAlive();
    // Released once keepAlive() has been called: holding it longer would keep the token from
    // expiring, and runListeners() could not notice that the object died.
    alive.reset();
    Event e(type);
    d->EventDispatcher::dispatchThrough(e);  // the object alone: no capture, no bubbling
  }
}

}  // namespace platform
