// The player's record in the game server's form: what a synchronisation sends, and the
// server's copy that a full synchronisation adopts in place of the phone's.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace pelloria {

class User;

class GameEntity {
 public:
  // An empty record (every field at its default).
  GameEntity() = default;
  // A received record: every key is kept, whatever it is.
  explicit GameEntity(const nlohmann::json& received);

  // Fills the fields from the player's record (reading the lives refills them by time first).
  void collectData(User& user);
  // Adds id (while a game id is known), platform_id, account_id and account_platform_id.
  static void fillGameIdData(nlohmann::ordered_json& game);

  // Writes the record into the player's record: clear first, upgrades before lives, absent
  // keys as 0 or empty, fields the server form does not carry keep their phone values, life
  // upgrades are never removed. Unreadable values are skipped; counts are clamped, and more
  // cheese spent than earned and bought leaves a balance of 0. Saves locally, without a
  // synchronisation.
  void apply(User& user, bool firstSync = false) const;

  // The fields and any further key.
  const nlohmann::ordered_json& data() const { return data_; }
  nlohmann::ordered_json& data() { return data_; }

  // A number, a real or a number written as text, as an int; none otherwise or out of range.
  static std::optional<int> coerceInt(const nlohmann::json& value);

  // Why a received result is not the server's record (none when it is one): a record carries
  // the cheese counters, the lives and the experiment cards with readable values, and its
  // optional lists are lists. Adopting anything else would wipe the player's progress.
  static std::optional<std::string> whyNotARecord(const nlohmann::json& result);

 private:
  nlohmann::ordered_json data_ = nlohmann::ordered_json::object();
};

}  // namespace pelloria
