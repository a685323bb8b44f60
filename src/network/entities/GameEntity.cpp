// The player's record in the game server's form.
#include "network/entities/GameEntity.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include <fmt/format.h>

#include "system/SystemProperties.h"
#include "data/level/LevelProgress.h"
#include "data/user/ProfileManager.h"
#include "data/user/RecordLinks.h"
#include "data/user/User.h"
#include "network/NetworkManager.h"
#include "platform/core/Trace.h"
#include "tarnquill/utils/DateUtils.h"

namespace pelloria {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// Converts the player's record to the server's JSON form and back. collectData() reads a User into
// data_ for sending. For a received result, whyNotARecord() names what disqualifies it, the
// constructor keeps its keys as they came, and apply() cleans the values and writes them into a
// User. The helpers here rebuild lists entry by entry, so the User's decoders get numbers that fit
// an int. apply() does not run whyNotARecord() itself and takes missing counters as 0, so the
// check has to come before it.
const json* field(const json& record, const char* key) {
  if (!record.is_object()) return nullptr;
  auto it = record.find(key);
  return it == record.end() ? nullptr : &*it;
}

// A count: absent or unreadable gives 0, below 0 gives 0.
int countOf(const json* value, const char* key) {
  // An absent or null value is a plain 0; only a value that is there but unreadable is traced.
  if (!value || value->is_null()) return 0;
  auto v = GameEntity::coerceInt(*value);
  if (!v) {
    platform::trace("server record: {} is unreadable; taken as 0", key);
    return 0;
  }
  return std::max(0, *v);
}

// A list of ids: entries that are no number are skipped.
json idList(const json* value) {
  json out = json::array();
  if (!value || !value->is_array()) return out;
  for (const auto& id : *value) {
    // Text such as "7" becomes the number 7; duplicates and negative ids pass through.
    if (auto v = GameEntity::coerceInt(id)) out.push_back(*v);
  }
  return out;
}

json boosterList(const json* value) {
  json out = json::array();
  if (!value || !value->is_array()) return out;
  for (const auto& entry : *value) {
    // value() throws on anything but an object, so other entries must be skipped before the id is
    // read.
    if (!entry.is_object()) continue;
    auto id = GameEntity::coerceInt(entry.value("id", json()));
    if (!id) continue;
    out.push_back({{"id", *id}, {"amount", countOf(field(entry, "amount"), "amount")}});
  }
  return out;
}

// Expects an object, which experimentCards() checks first. Without a readable id it returns null,
// and the caller drops the level.
json levelEntry(const json& entry) {
  json out = json::object();
  auto id = GameEntity::coerceInt(entry.value("id", json()));
  if (!id) return json();
  out["id"] = *id;
  auto read = [&](const char* key) { return countOf(field(entry, key), key); };
  // Held between 0 and MAX_STARS: countOf() lifts negatives to 0 and min() cuts the top.
  out["stars"] = std::min(read("stars"), LevelProgress::MAX_STARS);
  out["peanuts_earned"] = read("peanuts_earned");
  out["highscore"] = read("highscore");
  json keys = json::array();
  if (auto it = entry.find("key_ids_collected"); it != entry.end() && it->is_array()) {
    for (const auto& key : *it) {
      auto v = GameEntity::coerceInt(key);
      if (v && *v >= 0) keys.push_back(*v);
    }
  }
  out["key_ids_collected"] = std::move(keys);
  return out;
}

// Rebuilds each card from the known keys, so further keys of a card or level are not passed on. A
// card without a readable id is dropped with all its levels, while a bad level costs only itself.
json experimentCards(const json* value) {
  json out = json::array();
  if (!value || !value->is_array()) return out;
  for (const auto& card : *value) {
    if (!card.is_object()) continue;
    auto id = GameEntity::coerceInt(card.value("id", json()));
    if (!id) continue;
    json clean = json::object();
    clean["id"] = *id;
    clean["peanuts_used_to_unlock"] = countOf(field(card, "peanuts_used_to_unlock"), "peanuts_used_to_unlock");
    if (auto it = card.find("tickets_used_to_unlock"); it != card.end()) {
      if (it->is_string()) {
        clean["tickets_used_to_unlock"] = *it;
      } else if (it->is_number_integer()) {
        // The tickets are handed on as text, so the integer 12 becomes "12". A value of another
        // type leaves the key out.
        clean["tickets_used_to_unlock"] = it->dump();
      }
    }
    json levels = json::array();
    if (auto it = card.find("levels"); it != card.end() && it->is_array()) {
      for (const auto& entry : *it) {
        if (!entry.is_object()) continue;
        json level = levelEntry(entry);
        if (!level.is_null()) levels.push_back(std::move(level));
      }
    }
    clean["levels"] = std::move(levels);
    out.push_back(std::move(clean));
  }
  return out;
}

}  // namespace

// Returns the first fault found, as text for a message. The four counters must be present and fit
// an int, so a null counter is reported as unreadable.
std::optional<std::string> GameEntity::whyNotARecord(const json& result) {
  if (!result.is_object()) return std::string("it is no object");
  for (const char* key : {"earned_peanuts", "spent_peanuts", "purchased_peanuts", "lives"}) {
    const json* value = field(result, key);
    if (!value) return fmt::format("{} is missing", key);
    if (!coerceInt(*value)) return fmt::format("{} is unreadable", key);
  }
  const json* cards = field(result, "experiment_cards");
  if (!cards) return std::string("experiment_cards is missing");
  if (!cards->is_array()) return std::string("experiment_cards is no list");
  for (const char* key : {"updates_purchased", "available_boosters", "achievements_obtained"}) {
    const json* value = field(result, key);
    // An optional list may be absent or null, and apply() then takes it as empty; another type is
    // refused here because apply() would silently read it as empty too.
    if (value && !value->is_null() && !value->is_array()) return fmt::format("{} is no list", key);
  }
  return std::nullopt;
}

// Anything but an object leaves data_ as the empty object it starts as.
GameEntity::GameEntity(const json& received) {
  if (!received.is_object()) return;
  for (auto it = received.begin(); it != received.end(); ++it) data_[it.key()] = ordered_json(it.value());
}

// Whole numbers are range-checked as integers; reals and text go through a double and lose their
// fraction toward zero, so 3.9 and "3.9" give 3 and -3.9 gives -3. Booleans, null, lists and
// objects give none.
std::optional<int> GameEntity::coerceInt(const json& value) {
  double number = 0;
  if (value.is_number_integer()) {
    // is_number_integer() is also true for unsigned values, and one above the int64_t range would
    // turn negative if read as signed, so these are compared unsigned.
    if (value.is_number_unsigned()) {
      const auto u = value.get<uint64_t>();
      if (u > static_cast<uint64_t>(INT_MAX)) return std::nullopt;
      return static_cast<int>(u);
    }
    const auto v = value.get<int64_t>();
    if (v < INT_MIN || v > INT_MAX) return std::nullopt;
    return static_cast<int>(v);
  }
  if (value.is_number_float()) {
    number = value.get<double>();
  } else if (value.is_string()) {
    const std::string text = value.get<std::string>();
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t') ++begin;
    if (*begin == '\0') return std::nullopt;
    char* end = nullptr;
    // strtod() sets errno on a range error but does not reset it on success, so an old ERANGE
    // would reject a good number.
    errno = 0;
    number = std::strtod(begin, &end);
    if (errno == ERANGE) return std::nullopt;
    while (*end == ' ' || *end == '\t') ++end;
    // After trailing blanks the text must be used up: "12 " is 12, while "12abc" gives none.
    if (*end != '\0') return std::nullopt;
  } else {
    return std::nullopt;
  }
  // strtod() also accepts "inf" and "nan", which are refused here.
  if (!std::isfinite(number)) return std::nullopt;
  number = std::trunc(number);
  // Checked before the cast, because converting a double outside the int range is undefined
  // behaviour.
  if (number < INT_MIN || number > INT_MAX) return std::nullopt;
  return static_cast<int>(number);
}

// Overwrites its own keys and leaves other keys of data_ alone. The lives are read before their
// date, since reading them first refills them by time.
void GameEntity::collectData(User& user) {
  data_["earned_peanuts"] = user.cheeseEarned();
  data_["purchased_peanuts"] = user.cheesePurchased();
  data_["spent_peanuts"] = user.cheeseSpent();
  data_["lives"] = user.lives();
  data_["lives_last_datetime"] = tarnquill::to8601(user.lifeChangedTime());
  data_["updates_purchased"] = user.encodeUpgradesServer();
  data_["achievements_obtained"] = RecordLinks::trophies().encodeAchievements();
  if (const LevelProgress* level = user.getLastUnlockedLevel()) {
    data_["highest_experiment_card"] = level->experiment();
    data_["highest_level"] = level->levelNumber();
  } else {
    // At the safe that closes the next experiment.
    const ExperimentProgress* experiment = user.getLastUnlockedExperiment();
    data_["highest_experiment_card"] = experiment ? experiment->type() : 0;
    data_["highest_level"] = User::SAFE_LEVEL;
  }
  data_["available_boosters"] = user.encodeBoostersServer();
  data_["experiment_cards"] = ordered_json(user.encodeExperimentServer());
}

// Only id is left out while it is unknown; account_id is written as null when there is no current
// user.
void GameEntity::fillGameIdData(ordered_json& game) {
  if (NetworkManager::instance && !NetworkManager::instance->gameId().is_null()) {
    game["id"] = NetworkManager::instance->gameId();
  }
  game["platform_id"] = SystemProperties::platformId;
  game["account_id"] = ProfileManager::currentUser ? ordered_json(ProfileManager::currentUser->id()) : ordered_json();
  game["account_platform_id"] = RecordLinks::social().platformId();
}

void GameEntity::apply(User& user, bool) const {
  // The pointers field() returns point into this copy, so it has to outlive every read below.
  const json record(data_);
  user.clear();

  // Decides only whether the trace line is written, not whether the profile is stored.
  bool changed = false;
  const int earned = countOf(field(record, "earned_peanuts"), "earned_peanuts");
  const int purchased = countOf(field(record, "purchased_peanuts"), "purchased_peanuts");
  // With 100 earned, 50 bought and 200 spent, 150 counts as spent and the balance is 0.
  const int spent = User::spentWithinBalance(earned, purchased,
                                             countOf(field(record, "spent_peanuts"), "spent_peanuts"), "server record");
  if (earned != user.cheeseEarned()) {
    user.setCheeseEarned(earned);
    changed = true;
  }
  if (spent != user.cheeseSpent()) {
    user.setCheeseSpent(spent);
    changed = true;
  }
  if (purchased != user.cheesePurchased()) {
    user.setCheesePurchased(purchased);
    changed = true;
  }

  // Upgrades before lives: the maximum counts the life upgrades from the server.
  user.decodeUpgradesServer(idList(field(record, "updates_purchased")));
  const int lives = std::min(countOf(field(record, "lives"), "lives"), user.maxLives());
  // Compared with storedLives(), because reading lives() would refill them by time.
  if (lives != user.storedLives()) {
    user.setLives(lives);
    changed = true;
  }

  // An absent or null date is passed over without a trace; a value that is no string or does not
  // parse is traced, and neither touches the time.
  if (const json* when = field(record, "lives_last_datetime"); when && !when->is_null()) {
    const auto time = when->is_string() ? tarnquill::parse8601(when->get<std::string>()) : std::nullopt;
    if (!time) {
      platform::trace("server record: lives_last_datetime is no date; the phone's kept");
    } else if (*time != user.lifeChangedTime()) {
      user.setLifeChangedTime(*time);
      changed = true;
    }
  }

  user.decodeBoostersServer(boosterList(field(record, "available_boosters")));
  RecordLinks::trophies().decodeAchievements(idList(field(record, "achievements_obtained")));
  if (user.decodeExperimentServer(experimentCards(field(record, "experiment_cards")))) changed = true;

  // Comes after the experiments are decoded, so that the current level is worked out from the
  // adopted progress.
  user.updateCurrentLevel();
  user.updateUserParams();
  if (changed) platform::trace("server record applied; the record changed");
  // Always stored, so that the profile on disk matches what was adopted.
  user.storeProfile();
}

}  // namespace pelloria
