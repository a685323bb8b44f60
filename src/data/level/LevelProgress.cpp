// One level as the player meets it.
#include "data/level/LevelProgress.h"

#include <algorithm>

#include "data/DataHooks.h"
#include "data/JsonFields.h"
#include "data/level/LevelResources.h"
#include "data/tasks/TaskType.h"

namespace pelloria {

using nlohmann::json;

namespace {

// A list of ints from the campaign; none when absent or not a list.
std::optional<std::vector<int>> intList(const json& entry, const char* key) {
  auto it = entry.find(key);
  // None and an empty list are different answers: an empty array in the campaign passes this test
  // and comes back as an empty vector.
  if (it == entry.end() || !it->is_array()) return std::nullopt;
  std::vector<int> out;
  for (const auto& v : *it) {
    // An element that asInt cannot read is skipped, so the result can be shorter than the
    // campaign's list.
    if (auto i = JsonFields::asInt(v)) out.push_back(*i);
  }
  return out;
}

}  // namespace

LevelProgress::LevelProgress(int experiment, int levelNumber) : experiment_(experiment), levelNumber_(levelNumber) {
  updateLevelType();
}

void LevelProgress::updateLevelType() {
  task_ = LevelResources::getLevelTask(experiment_, levelNumber_);
  // task() and restriction() dereference their pointers unchecked, so a level without a campaign
  // entry still needs an object in both.
  if (!task_) task_ = std::make_unique<Task>(TaskType::TYPE_CLEAR);
  restriction_ = LevelResources::getLevelRestriction(experiment_, levelNumber_);
  if (!restriction_) restriction_ = std::make_unique<Restriction>(RestrictionType::TYPE_LASER);
  keysNeeded_ = LevelResources::getKeysNeededInLevel(experiment_, levelNumber_);
  const json* entry = LevelResources::getLevelResource(experiment_, levelNumber_);
  // Without an entry the thresholds, boosters and bonus hamster keep their values from an earlier
  // read, or their initial ones.
  if (!entry) return;
  targetScores_.clear();
  if (auto it = entry->find("scoresNeeded"); it != entry->end()) {
    // A single number is one threshold: 500 gives the list {500}, and the level then yields one
    // star at most.
    if (auto single = JsonFields::asInt(*it)) {
      targetScores_.push_back(*single);
    } else if (auto list = intList(*entry, "scoresNeeded")) {
      targetScores_ = std::move(*list);
    }
  }
  availableBoosters_ = intList(*entry, "boosters");
  freeBoosters_ = intList(*entry, "freeBoosters");
  if (entry->contains("bonusHamster")) bonusHamsterId_ = JsonFields::readInt(*entry, "bonusHamster", -1);
}

const std::optional<std::string>& LevelProgress::title() const {
  // The outer optional says whether the campaign was asked, the inner one whether it had a title.
  // A missing title is thus looked up once, not on every call.
  if (!title_) title_ = LevelResources::getTitle(experiment_, levelNumber_);
  return *title_;
}

int LevelProgress::calcEarnedStars(int score) const {
  int stars = 0;
  for (int threshold : targetScores_) {
    // Stopping at the first threshold missed relies on ascending order. With 100, 200 and 300, a
    // score of 250 passes two and stops at 300, giving 2 stars; a score equal to a threshold
    // counts.
    if (score < threshold) break;
    ++stars;
  }
  return stars;
}

void LevelProgress::setCurrentStars(int stars) {
  // Must come before maxStars_ grows, or the difference would always be 0. With an old best of 1,
  // a win of 3 stars earns 2; a win of 1 earns 0.
  starsEarned_ = std::max(0, stars - maxStars_);
  currentStars_ = stars;
  maxStars_ = std::max(maxStars_, stars);
}

void LevelProgress::setScores(int score) {
  prevScores_ = scores_;
  // Read before scores_ takes the new score, since a best score of 0 is what marks a level not yet
  // won.
  isFirstTimePassed_ = scores_ == 0;
  int award = isFirstTimePassed_ ? 3 : 0;
  currentScores_ = score;
  scores_ = std::max(scores_, score);
  setCurrentStars(calcEarnedStars(score));
  // setCurrentStars has just set starsEarned_. A first win with 2 stars awards 3 + 2 = 5 cheese; a
  // later win with 3 stars awards only the 1 new star, and cheese_ stays at 5.
  award += starsEarned_;
  currentCheese_ = award;
  cheese_ = std::max(cheese_, award);
}

void LevelProgress::reset() {
  currentCheese_ = 0;
  starsEarned_ = 0;
}

void LevelProgress::addKey(int x, int y) {
  if (!keys_) keys_.emplace();
  // A cell already recorded is not added again, so keysAmount() counts distinct cells for keys
  // added here.
  if (!hasKey(x, y)) keys_->push_back({x, y});
}

bool LevelProgress::hasKey(int x, int y) const {
  return keys_ && std::find(keys_->begin(), keys_->end(), KeyCell{x, y}) != keys_->end();
}

void LevelProgress::onLoose() {
  // Counted before the save, because encode() writes this number into the profile entry.
  ++lostTimes_;
  DataHooks::saveProfile();
  DataHooks::levelLost(*this);
}

void LevelProgress::onBoosterAmountUpdated(const std::shared_ptr<LevelBoosterAmount>& amount) {
  if (!amount) return;
  // Compares the pointers, not the booster ids: two separate entries for the same booster kind are
  // listed side by side.
  auto it = std::find(levelBoosters_.begin(), levelBoosters_.end(), amount);
  if (amount->amount > 0) {
    if (it == levelBoosters_.end()) levelBoosters_.push_back(amount);
  } else if (it != levelBoosters_.end()) {
    levelBoosters_.erase(it);
  }
}

std::shared_ptr<LevelBoosterAmount> LevelProgress::getLevelBooster(int boosterId) const {
  for (const auto& entry : levelBoosters_) {
    const auto& booster = entry->object();
    if (booster && booster->boosterType() && booster->boosterType()->id() == boosterId) return entry;
  }
  return nullptr;
}

void LevelProgress::clear() {
  locked_ = !(experiment_ == 0 && levelNumber_ == 0);
  maxStars_ = 0;
  currentStars_ = 0;
  starsEarned_ = 0;
  cheese_ = 0;
  scores_ = 0;
  currentScores_ = 0;
  // The list is emptied but stays present, so encode() then writes an empty array instead of null.
  // The count of losses is left as it was.
  if (keys_) keys_->clear();
}

json LevelProgress::encode() const {
  // Null stands for "no key ever recorded"; decode() accepts only an array, so null comes back as
  // none.
  json keys = nullptr;
  if (keys_) {
    keys = json::array();
    for (const auto& k : *keys_) keys.push_back({{"x", k.x}, {"y", k.y}});
  }
  return {{"level", levelNumber_}, {"locked", locked_}, {"stars", maxStars_}, {"keys", std::move(keys)},
          {"scores", scores_},     {"cheese", cheese_}, {"losts", lostTimes_}};
}

void LevelProgress::decode(const json& entry) {
  if (!entry.is_object()) return;
  locked_ = JsonFields::readBool(entry, "locked");
  maxStars_ = JsonFields::readCount(entry, "stars", 0, MAX_STARS);
  keys_.reset();
  if (auto it = entry.find("keys"); it != entry.end() && it->is_array()) {
    keys_.emplace();
    for (const auto& k : *it) keys_->push_back({JsonFields::readInt(k, "x"), JsonFields::readInt(k, "y")});
  }
  scores_ = JsonFields::readCount(entry, "scores");
  cheese_ = JsonFields::readCount(entry, "cheese");
  lostTimes_ = JsonFields::readCount(entry, "losts");
}

json LevelProgress::encodeServer() const {
  json out = json::object();
  if (auto gameId = DataHooks::gameId()) out["game_id"] = *gameId;
  out["id"] = levelNumber_;
  out["experiment_card_id"] = experiment_;
  out["stars"] = maxStars_;
  out["peanuts_earned"] = cheese_;
  out["highscore"] = scores_;
  json keys = json::array();
  if (keys_) {
    // A key at column 3, row 2 becomes 2 × 20 + 3 = 43, and decodeKeyId splits 43 into the same
    // cell. This holds only for columns 0 to 19.
    for (const auto& k : *keys_) keys.push_back(encodeKeyId(k));
  }
  out["key_ids_collected"] = std::move(keys);
  return out;
}

bool LevelProgress::decodeServer(const json& entry) {
  if (!entry.is_object()) return false;
  bool changed = false;
  auto take = [&](int& field, const char* key) {
    const int value = JsonFields::readInt(entry, key);
    // Compared before the field is overwritten; one differing value is enough, and later equal
    // ones do not clear the flag.
    if (value != field) changed = true;
    field = value;
  };
  take(maxStars_, "stars");
  take(cheese_, "peanuts_earned");
  take(scores_, "highscore");
  std::vector<KeyCell> keys;
  if (auto it = entry.find("key_ids_collected"); it != entry.end() && it->is_array()) {
    for (const auto& id : *it) {
      if (auto i = JsonFields::asInt(id)) keys.push_back(decodeKeyId(*i));
    }
  }
  // Only the counts are compared: the same number of keys in other cells replaces the list without
  // reporting a change.
  if (keys_ && keys_->size() != keys.size()) changed = true;
  keys_ = std::move(keys);
  return changed;
}

}  // namespace pelloria
