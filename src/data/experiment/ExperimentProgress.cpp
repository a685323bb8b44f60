// One experiment as the player meets it.
#include "data/experiment/ExperimentProgress.h"

#include <algorithm>

#include "data/DataHooks.h"
#include "data/JsonFields.h"

namespace pelloria {

using nlohmann::json;

// Holds one experiment's open state and levels, and moves both to and from the local profile and
// the server record. The levels must be created before either decoder runs, since entries without
// a matching level are skipped. Both encoders first run updateLevelStates, so a level earned by
// the last win is written as open. Neighbouring experiments are tied together: opening is measured
// by the previous one's keys, and a server card carries the next one's tickets.
void ExperimentProgress::createEmptyLevelProgress() {
  levelProgresses_.clear();
  if (!experimentType_) return;
  for (int i = 0; i < experimentType_->levelsAmount(); ++i) {
    levelProgresses_.push_back(std::make_unique<LevelProgress>(experimentType_->type(), i));
  }
}

// Opens at most one level by the passing rule per call. With level 0 passed and levels 1 and 2
// locked, level 1 opens and the walk ends there.
void ExperimentProgress::updateLevelStates() {
  if (isFake() || levelProgresses_.empty()) return;
  if (unlocked_ && levelProgresses_.front()->locked()) levelProgresses_.front()->setLocked(false);
  bool previousOpenAndPassed = false;
  for (const auto& level : levelProgresses_) {
    if (level->locked() && previousOpenAndPassed) {
      level->setLocked(false);
      return;
    }
    // A locked level does not count as passed, so a stored win on it cannot open the level behind
    // it.
    previousOpenAndPassed = !level->locked() && level->isPassed();
  }
}

LevelProgress* ExperimentProgress::getLevelProgress(int level) const {
  if (level < 0 || level >= static_cast<int>(levelProgresses_.size())) return nullptr;
  return levelProgresses_[static_cast<size_t>(level)].get();
}

bool ExperimentProgress::isLastLevel(int level) const {
  return !levelProgresses_.empty() && level == static_cast<int>(levelProgresses_.size()) - 1;
}

void ExperimentProgress::unlock() {
  unlocked_ = true;
  comicsSeen_ = false;
  justUnlocked_ = true;
  if (!levelProgresses_.empty()) levelProgresses_.front()->setLocked(false);
}

void ExperimentProgress::unlockByCheese(int cheese) {
  cheeseUsedToUnlock_ = cheese;
  unlock();
}

// Used by both decoders to restore a state, so unlike unlock it leaves the comics flag and level 0
// alone.
void ExperimentProgress::setUnlocked(bool unlocked) {
  unlocked_ = unlocked;
  justUnlocked_ = false;
}

int ExperimentProgress::keys() const {
  int sum = 0;
  for (const auto& level : levelProgresses_) sum += level->keysAmount();
  return sum;
}

int ExperimentProgress::stars() const {
  int sum = 0;
  for (const auto& level : levelProgresses_) sum += level->currentStars();
  return sum;
}

LevelProgress* ExperimentProgress::getLastUnlockedLevelProgress() const {
  if (isFake() || levelProgresses_.empty()) return nullptr;
  for (size_t i = 0; i < levelProgresses_.size(); ++i) {
    // With levels 0 and 1 open and 2 locked this gives level 1; open levels behind the first
    // locked one are not looked at.
    if (levelProgresses_[i]->locked()) return i == 0 ? nullptr : levelProgresses_[i - 1].get();
  }
  return levelProgresses_.back().get();
}

bool ExperimentProgress::isAllLevelsPassed() const {
  // Asks the last level only; the earlier ones are not checked.
  return unlocked_ && !isFake() && !levelProgresses_.empty() && levelProgresses_.back()->isPassed();
}

ExperimentProgress* ExperimentProgress::prevExperiment() const {
  const int t = type();
  // The type is -1 without an experiment type, so this test covers that case as well as the first
  // experiment.
  return t > 0 ? DataHooks::experimentProgress(t - 1) : nullptr;
}

ExperimentProgress* ExperimentProgress::nextExperiment() const {
  const int t = type();
  return t >= 0 ? DataHooks::experimentProgress(t + 1) : nullptr;
}

bool ExperimentProgress::isKeysEnough() const {
  const ExperimentProgress* prev = prevExperiment();
  if (!prev) return true;
  return prev->keys() >= (experimentType_ ? experimentType_->keysNeeded() : 0);
}

bool ExperimentProgress::isAllKeysCollected() const {
  const ExperimentProgress* prev = prevExperiment();
  if (!prev || !experimentType_) return false;
  const int needed = experimentType_->keysNeeded();
  return needed > 0 && prev->keys() == needed;
}

int ExperimentProgress::unlockCost() const {
  const ExperimentProgress* prev = prevExperiment();
  if (!prev || !experimentType_) return 0;
  // With 20 keys needed and 17 held, 3 missing keys at 5 each cost 15. With 22 held the product is
  // -10, which the max turns into 0.
  return std::max(0, (experimentType_->keysNeeded() - prev->keys()) * experimentType_->unlockKeyCost());
}

void ExperimentProgress::addTicked(const std::string& friendId) {
  if (!hasTicked(friendId)) tickets_.push_back(friendId);
}

bool ExperimentProgress::hasTicked(const std::string& friendId) const {
  return std::find(tickets_.begin(), tickets_.end(), friendId) != tickets_.end();
}

// Has to run before server cards are taken, because decodeServer opens experiments and levels but
// does not close them. The first experiment keeps its state, having no predecessor whose keys
// could reopen it. The comics flag is also kept.
void ExperimentProgress::clear() {
  if (type() != 0) setUnlocked(false);
  cheeseUsedToUnlock_ = 0;
  tickets_.clear();
  for (const auto& level : levelProgresses_) level->clear();
}

std::optional<std::string> ExperimentProgress::friendIdText(const json& id) {
  if (id.is_string()) return id.get<std::string>();
  // Tested before the signed case because nlohmann also reports unsigned numbers as integers; an
  // id above the int64 range would otherwise come out wrong.
  if (id.is_number_unsigned()) return std::to_string(id.get<uint64_t>());
  if (id.is_number_integer()) return std::to_string(id.get<int64_t>());
  return std::nullopt;
}

// Not const, since bringing the level states up to date may open a level.
json ExperimentProgress::encode() {
  updateLevelStates();
  json levels = json::array();
  for (const auto& level : levelProgresses_) levels.push_back(level->encode());
  return {{"unlocked", unlocked_},
          {"type", type()},
          {"comicsSeen", comicsSeen_},
          {"tickets", tickets_},
          {"levels", std::move(levels)}};
}

void ExperimentProgress::decode(const json& entry) {
  if (!entry.is_object()) return;
  setUnlocked(JsonFields::readBool(entry, "unlocked"));
  comicsSeen_ = JsonFields::readBool(entry, "comicsSeen");
  tickets_.clear();
  if (auto it = entry.find("tickets"); it != entry.end() && it->is_array()) {
    for (const auto& id : *it) {
      // Going through addTicked keeps each friend once: 123 and "123" become the same text and
      // count as one ticket.
      if (auto text = friendIdText(id)) addTicked(*text);
    }
  }
  if (auto it = entry.find("levels"); it != entry.end() && it->is_array()) {
    for (const auto& levelEntry : *it) {
      if (!levelEntry.is_object()) continue;
      auto number = JsonFields::asInt(levelEntry.value("level", json()));
      if (!number) continue;
      // A number outside the experiment's levels yields null, so the entry is skipped and the
      // others still load.
      if (LevelProgress* level = getLevelProgress(*number)) level->decode(levelEntry);
    }
  }
}

json ExperimentProgress::encodeServer() {
  updateLevelStates();
  json card = json::object();
  if (auto gameId = DataHooks::gameId()) card["game_id"] = *gameId;
  card["id"] = type();
  // The tickets written here are those of the next experiment, matching decodeServer, which hands
  // them on to it. The last experiment has no successor, so its card lacks the field.
  if (const ExperimentProgress* next = nextExperiment()) {
    const auto& ids = next->tickets();
    std::string joined;
    for (size_t i = 0; i < ids.size(); ++i) {
      if (i > 0) joined += ",";
      joined += ids[i];
    }
    card["tickets_used_to_unlock"] = joined;
  }
  card["peanuts_used_to_unlock"] = cheeseUsedToUnlock_;
  json levels = json::array();
  for (const auto& level : levelProgresses_) {
    // Levels go out only up to the first locked one, so being listed in a card means being open;
    // decodeServer relies on that.
    if (level->locked()) break;
    levels.push_back(level->encodeServer());
  }
  card["levels"] = std::move(levels);
  return card;
}

bool ExperimentProgress::decodeServer(const json& card) {
  if (!card.is_object()) return false;
  setUnlocked(true);
  cheeseUsedToUnlock_ = JsonFields::readInt(card, "peanuts_used_to_unlock");
  if (ExperimentProgress* next = nextExperiment()) {
    // An absent or empty text leaves the successor's tickets as they are.
    const std::string text = JsonFields::readText(card, "tickets_used_to_unlock").value_or("");
    if (!text.empty()) {
      std::vector<std::string> ids;
      size_t start = 0;
      // For "12,7" the first pass finds the comma at 2, takes "12" and moves start to 3; the
      // second finds none, takes the rest, "7", and ends.
      while (true) {
        const size_t comma = text.find(',', start);
        ids.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
      // Replaces the list instead of adding to it. The successor's own card does not touch these
      // tickets, so the order of the two cards does not matter to them.
      next->tickets_ = std::move(ids);
    }
  }
  bool changed = false;
  if (auto it = card.find("levels"); it != card.end() && it->is_array()) {
    for (const auto& entry : *it) {
      if (!entry.is_object()) continue;
      auto number = JsonFields::asInt(entry.value("id", json()));
      if (!number) continue;
      LevelProgress* level = getLevelProgress(*number);
      if (!level) continue;
      level->setLocked(false);
      // Each level is decoded even after an earlier one has changed. Opening the level above does
      // not by itself count as a change.
      if (level->decodeServer(entry)) changed = true;
    }
  }
  return changed;
}

}  // namespace pelloria
