// What the friends', mail, high-score and daily-gift commands share.
#include "network/commands/FriendsCommand.h"

#include "data/user/Friend.h"
#include "data/user/User.h"
#include "network/entities/GameEntity.h"
#include "platform/core/Trace.h"
#include "system/SystemProperties.h"

namespace pelloria {

// Supplies the pieces that the derived commands assemble requests from and read replies with.
// Requests take the account keys and the friends list from the player's record; replies go through
// readEntries, which hands each complete entry to the command's own function and counts the
// results. The helpers cope with a missing record or network manager by giving null, an empty list
// or nothing.
void FriendsCommand::setAccountParams(nlohmann::ordered_json& params) const {
  const User* record = user();
  params["account_id"] = record ? record->id() : nlohmann::json();
  params["platform_name"] = SystemProperties::socialPlatformName();
}

nlohmann::ordered_json FriendsCommand::friendsParams() const {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  const User* record = user();
  if (!record) return list;
  const std::string platformName = SystemProperties::socialPlatformName();
  for (const auto& friendRecord : record->friends()) {
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    entry["account_id"] = friendRecord->id();
    entry["platform_name"] = platformName;
    list.push_back(std::move(entry));
  }
  return list;
}

std::shared_ptr<Friend> FriendsCommand::findFriend(const nlohmann::json& id) const {
  const User* record = user();
  if (!record || id.is_null()) return nullptr;
  return record->getFriend(id);
}

void FriendsCommand::readEntries(const nlohmann::json& data, const char* listKey,
                                 std::initializer_list<const char*> keys,
                                 const std::function<Entry(const nlohmann::json& entry)>& read) {
  const nlohmann::json* list = nullptr;
  if (data.is_object()) {
    // A missing list and a null one are treated alike, as empty and without a complaint; another
    // type is traced first and then also counts as empty.
    if (auto it = data.find(listKey); it != data.end() && !it->is_null()) list = &*it;
  }
  if (list && !list->is_array()) {
    platform::trace("network: {}: {} is no list; ignored", commandURLpostfix(), listKey);
    list = nullptr;
  }
  size_t applied = 0;
  size_t malformed = 0;
  const size_t total = list ? list->size() : 0;
  for (size_t i = 0; i < total; ++i) {
    const nlohmann::json& entry = (*list)[i];
    // With no keys given, an entry of any type is handed on, which lets a command read a list of
    // plain ids.
    bool complete = keys.size() == 0 || entry.is_object();
    for (const char* key : keys) {
      if (complete && !entry.contains(key)) complete = false;
    }
    const Entry result = complete ? read(entry) : Entry::Malformed;
    // Skipped entries appear in neither count: of 5 entries with 3 applied, 1 skipped and 1
    // lacking a key, the traces say 1 of 5 unreadable and 3 of 5 applied.
    if (result == Entry::Applied) ++applied;
    if (result == Entry::Malformed) ++malformed;
  }
  if (malformed > 0) {
    platform::trace("network: {}: {} of {} entries unreadable; skipped", commandURLpostfix(), malformed, total);
  }
  traceApplied(commandURLpostfix(), applied, total);
}

void FriendsCommand::traceApplied(const std::string& service, size_t applied, size_t total) {
  platform::trace("network: {}: {} of {} entries applied", service, applied, total);
}

NetworkManager::Screens* FriendsCommand::screens() {
  // Null both when there is no manager and when no screens were set, so callers test the result
  // before use.
  return NetworkManager::instance ? NetworkManager::instance->screens() : nullptr;
}

std::optional<int> FriendsCommand::intOf(const nlohmann::json& entry, const char* key) {
  // A missing key and a value that coerceInt cannot convert both end as none, so the caller cannot
  // tell them apart.
  if (!entry.is_object()) return std::nullopt;
  auto it = entry.find(key);
  if (it == entry.end()) return std::nullopt;
  return GameEntity::coerceInt(*it);
}

}  // namespace pelloria
