// What the friends', mail, high-score and daily-gift commands share: the player's account keys
// and the friends list of a request, and the reading of a reply's list of entries with one
// trace line of what it applied.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "network/NetworkManager.h"
#include "network/commands/GenericCommand.h"

namespace pelloria {

class Friend;

class FriendsCommand : public GenericCommand {
 public:
  using GenericCommand::GenericCommand;

  // The trace line of a reply: "network: <service>: <n> of <m> entries applied".
  static void traceApplied(const std::string& service, size_t applied, size_t total);

 protected:
  // What became of one entry of a reply.
  enum class Entry { Applied, Skipped, Malformed };

  // account_id (the record's id) and platform_name (the account platform's name).
  void setAccountParams(nlohmann::ordered_json& params) const;
  // One object per friend of the record, in its order, with account_id and platform_name.
  nlohmann::ordered_json friendsParams() const;
  // The player's friend with that id (a number and its decimal text are one id), or none.
  std::shared_ptr<Friend> findFriend(const nlohmann::json& id) const;

  // Hands `read` each entry of the list `data[listKey]`; with keys, an entry that is no object
  // or lacks one of them is malformed without being handed on. Traces the malformed entries
  // once, then "network: <service>: <n> of <m> entries applied".
  void readEntries(const nlohmann::json& data, const char* listKey, std::initializer_list<const char*> keys,
                   const std::function<Entry(const nlohmann::json& entry)>& read);
  // The screens the replies refresh, or none.
  static NetworkManager::Screens* screens();
  // A number (or its decimal text) of an entry; none when it is no whole number.
  static std::optional<int> intOf(const nlohmann::json& entry, const char* key);
};

}  // namespace pelloria
