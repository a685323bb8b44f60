// The publish-and-subscribe hub of views, records and managers.
#include "tarnquill/events/CallbackEventDispatcher.h"

#include <algorithm>

namespace tarnquill {

// Keeps a list of slots for each event key and calls them in the order they were added. While a
// key is being dispatched, its name stands in dispatchingEvents_, and adding or removing under
// that key then leaves the existing slots at their positions, because the running loop walks them
// by index. Emptied slots and those of dead owners are skipped and later swept out by compact. The
// query methods count live slots only, so they agree with what a dispatch would call.
void CallbackEventDispatcher::addEventListener(const std::string& key, ListenerId id, EventCallback callback,
                                               std::weak_ptr<void> alive) {
  auto& list = events_[key];
  // A token that never had an owner means "untracked", unlike one whose owner has died.
  const bool tracked = platform::isTrackedToken(alive);
  for (auto& slot : list) {
    if (!slot || !(slot->id == id)) continue;
    // A dead owner's slot may share the address of a new object: replace it.
    if (slot->dead()) {
      slot.reset();
      continue;
    }
    return;
  }
  if (!isDispatching(key)) compact(list);
  list.push_back(Slot{std::move(id), std::move(callback), std::move(alive), tracked});
}

void CallbackEventDispatcher::removeEventListener(const std::string& key, const ListenerId& id) {
  auto it = events_.find(key);
  if (it == events_.end()) return;
  auto& list = it->second;
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i] || !(list[i]->id == id)) continue;
    // Erasing here would shift later slots under the running loop. With A, B and C registered, A
    // removing B empties slot 1, and C is still reached at index 2.
    if (isDispatching(key)) {
      list[i].reset();
    } else {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return;
  }
}

void CallbackEventDispatcher::dispatchEvent(const std::string& key) { dispatchWith(key, {}); }

void CallbackEventDispatcher::dispatchWith(const std::string& key, std::vector<std::any> values) {
  if (events_.find(key) == events_.end()) return;
  // One entry is pushed per running dispatch, so a nested dispatch of the same key takes away only
  // one entry and the key stays marked for the outer one.
  dispatchingEvents_.push_back(key);
  // The dispatcher may be destroyed by one of its own callbacks.
  std::weak_ptr<void> self = lifeToken();
  const EventArgs args(this, std::move(values));
  auto finish = [this, &key] {
    auto pos = std::find(dispatchingEvents_.begin(), dispatchingEvents_.end(), key);
    if (pos != dispatchingEvents_.end()) dispatchingEvents_.erase(pos);
  };
  // The count is fixed before the first call, so a listener added by a callback waits for the next
  // dispatch.
  const size_t n = events_[key].size();
  try {
    for (size_t i = 0; i < n; ++i) {
      auto& list = events_[key];
      if (i >= list.size() || !list[i] || list[i]->dead()) continue;
      EventCallback callback = list[i]->callback;  // the slot may change while it runs
      callback(args);
      // Once the dispatcher is gone no member may be touched, so even the cleanup is skipped.
      if (self.expired()) return;
    }
  } catch (...) {
    // A throwing callback ends the round and the remaining listeners are not called. The mark must
    // still go, or later removals would only empty slots.
    if (!self.expired()) finish();
    throw;
  }
  compact(events_[key]);
  finish();
}

bool CallbackEventDispatcher::isDispatching(const std::string& key) const {
  return std::find(dispatchingEvents_.begin(), dispatchingEvents_.end(), key) != dispatchingEvents_.end();
}

void CallbackEventDispatcher::compact(std::vector<std::optional<Slot>>& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const auto& s) { return !s || s->dead(); }), list.end());
}

bool CallbackEventDispatcher::hasEventListener(const std::string& key) const { return listenerCount(key) > 0; }

size_t CallbackEventDispatcher::listenerCount(const std::string& key) const {
  auto it = events_.find(key);
  if (it == events_.end()) return 0;
  return static_cast<size_t>(
      std::count_if(it->second.begin(), it->second.end(), [](const auto& s) { return s && !s->dead(); }));
}

bool CallbackEventDispatcher::hasListener(const std::string& key, const ListenerId& id) const {
  auto it = events_.find(key);
  if (it == events_.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(),
                     [&](const auto& s) { return s && !s->dead() && s->id == id; });
}

}  // namespace tarnquill
