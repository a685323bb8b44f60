// One level as the player meets it: its definition from the campaign and the player's progress.
// Also the star and cheese rules of a win and the level's local and server entries.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/boosters/BoosterForLevel.h"
#include "data/restrictions/Restriction.h"
#include "data/tasks/Task.h"
#include "data/ObjectAmount.h"

namespace pelloria {

// Boosters that friends gave for one level, with their count (owned by the player's record).
using LevelBoosterAmount = ObjectAmount<std::shared_ptr<BoosterForLevel>>;

class LevelProgress {
 public:
  static constexpr int MAX_EXPERIMENTS = 20;
  static constexpr int MAX_EXPERIMENT_LEVELS = 20;
  static constexpr int TOTAL_MAX_LEVELS = 400;
  // The most stars a level gives.
  static constexpr int MAX_STARS = 3;

  // A key found in the level's field: column and row of the level file.
  struct KeyCell {
    int x;
    int y;
    bool operator==(const KeyCell&) const = default;
  };

  LevelProgress(int experiment, int levelNumber);
  LevelProgress(const LevelProgress&) = delete;
  LevelProgress& operator=(const LevelProgress&) = delete;

  // experiment × 20 + level, both from 0.
  static int encodeLevelId(int experiment, int level) { return experiment * MAX_EXPERIMENT_LEVELS + level; }
  // (experiment, level) of a level id.
  static std::pair<int, int> decodeLevelId(int id) { return {id / MAX_EXPERIMENT_LEVELS, id % MAX_EXPERIMENT_LEVELS}; }
  // row × 20 + column.
  static int encodeKeyId(const KeyCell& key) { return key.y * MAX_EXPERIMENT_LEVELS + key.x; }
  static KeyCell decodeKeyId(int id) {
    const int y = id / MAX_EXPERIMENT_LEVELS;
    return {id - MAX_EXPERIMENT_LEVELS * y, y};
  }

  int experiment() const { return experiment_; }
  int levelNumber() const { return levelNumber_; }
  // The level's own id.
  int id() const { return encodeLevelId(experiment_, levelNumber_); }

  // Reads the definition from the campaign again.
  void updateLevelType();

  // Definition.
  const Task& task() const { return *task_; }
  // The one limit object, reset and reused by every play of the level.
  Restriction& restriction() { return *restriction_; }
  const Restriction& restriction() const { return *restriction_; }
  // Star thresholds, ascending.
  const std::vector<int>& targetScores() const { return targetScores_; }
  int keysNeeded() const { return keysNeeded_; }
  const std::optional<std::vector<int>>& availableBoosters() const { return availableBoosters_; }
  const std::optional<std::vector<int>>& freeBoosters() const { return freeBoosters_; }
  // Hamster lent with all its upgrades, -1 for none.
  int bonusHamsterId() const { return bonusHamsterId_; }
  // The title from the campaign, read on first use and kept; none when it gives none.
  const std::optional<std::string>& title() const;

  // Progress.
  bool locked() const { return locked_; }
  void setLocked(bool locked) { locked_ = locked; }
  int maxStars() const { return maxStars_; }
  // The best score ever.
  int scores() const { return scores_; }
  // Records a won play's score: best score, stars and the cheese award.
  void setScores(int score);
  // The stars a score earns: thresholds counted from the first while the score reaches them.
  int calcEarnedStars(int score) const;
  int currentStars() const { return currentStars_; }
  // The stars of a win: stars above the old best are earned, the best grows.
  void setCurrentStars(int stars);
  int starsEarned() const { return starsEarned_; }
  int currentScores() const { return currentScores_; }
  int prevScores() const { return prevScores_; }
  int currentCheese() const { return currentCheese_; }
  // The largest cheese award of one win.
  int cheese() const { return cheese_; }
  bool isFirstTimePassed() const { return isFirstTimePassed_; }
  int lostTimes() const { return lostTimes_; }
  bool isPassed() const { return scores_ > 0; }
  // This attempt's cheese and stars earned back to 0 (each start of the level).
  void reset();

  // Keys taken in won plays; none when no key was ever recorded.
  const std::optional<std::vector<KeyCell>>& keys() const { return keys_; }
  int keysAmount() const { return keys_ ? static_cast<int>(keys_->size()) : 0; }
  void addKey(int x, int y);
  bool hasKey(int x, int y) const;

  // A loss: counted, saved locally and reported.
  void onLoose();

  // Boosters that friends gave for this level, their counts above 0.
  const std::vector<std::shared_ptr<LevelBoosterAmount>>& levelBoosters() const { return levelBoosters_; }
  // Keeps the entry listed while its count is above 0 and drops it otherwise.
  void onBoosterAmountUpdated(const std::shared_ptr<LevelBoosterAmount>& amount);
  // The entry whose booster kind has the id, or none.
  std::shared_ptr<LevelBoosterAmount> getLevelBooster(int boosterId) const;

  // Before a server record is taken: progress back to the start (level 0 of experiment 0 stays open).
  void clear();
  // The level's entry in the local profile.
  nlohmann::json encode() const;
  void decode(const nlohmann::json& entry);
  // The level's entry in the synchronised game record.
  nlohmann::json encodeServer() const;
  // Takes a server entry; answers whether stars, award, best score or the key count changed.
  bool decodeServer(const nlohmann::json& entry);

 private:
  int experiment_;
  int levelNumber_;

  std::unique_ptr<Task> task_;
  std::unique_ptr<Restriction> restriction_;
  std::vector<int> targetScores_;
  int keysNeeded_ = 0;
  std::optional<std::vector<int>> availableBoosters_;
  std::optional<std::vector<int>> freeBoosters_;
  int bonusHamsterId_ = -1;
  mutable std::optional<std::optional<std::string>> title_;

  bool locked_ = true;
  int maxStars_ = 0;
  int scores_ = 0;
  std::optional<std::vector<KeyCell>> keys_;
  int cheese_ = 0;
  int lostTimes_ = 0;
  int currentStars_ = 0;
  int starsEarned_ = 0;
  int currentScores_ = 0;
  int prevScores_ = 0;
  int currentCheese_ = 0;
  bool isFirstTimePassed_ = true;
  std::vector<std::shared_ptr<LevelBoosterAmount>> levelBoosters_;
};

}  // namespace pelloria
