// One experiment as the player meets it: its levels, whether it is open and how it opens.
// Also the level-unlocking rule and the experiment's local and server entries.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/experiment/ExperimentType.h"
#include "data/level/LevelProgress.h"

namespace pelloria {

class ExperimentProgress {
 public:
  // Friends' tickets that open an experiment.
  static constexpr int TICKETS_NEEDED = 3;

  explicit ExperimentProgress(const ExperimentType* experimentType) : experimentType_(experimentType) {}
  ExperimentProgress(const ExperimentProgress&) = delete;
  ExperimentProgress& operator=(const ExperimentProgress&) = delete;

  const ExperimentType* experimentType() const { return experimentType_; }
  int type() const { return experimentType_ ? experimentType_->type() : -1; }
  bool isFake() const { return !experimentType_ || experimentType_->isFake(); }

  // Makes its levels, numbered from 0, each locked.
  void createEmptyLevelProgress();
  // Opens level 0 of an open experiment, and the first locked level after the last passed one.
  void updateLevelStates();
  const std::vector<std::unique_ptr<LevelProgress>>& levelProgresses() const { return levelProgresses_; }
  LevelProgress* getLevelProgress(int level) const;
  bool isLastLevel(int level) const;

  // Opened: comics unseen, level 0 unlocked.
  void unlock();
  void unlockByCheese(int cheese);
  bool unlocked() const { return unlocked_; }
  // Setting it also clears justUnlocked.
  void setUnlocked(bool unlocked);
  bool comicsSeen() const { return comicsSeen_; }
  void setComicsSeen(bool seen) { comicsSeen_ = seen; }
  bool justUnlocked() const { return justUnlocked_; }
  void setJustUnlocked(bool v) { justUnlocked_ = v; }
  int cheeseUsedToUnlock() const { return cheeseUsedToUnlock_; }
  // Friend ids (as text) who gave a key towards opening it, each once.
  const std::vector<std::string>& tickets() const { return tickets_; }

  // Keys collected over its levels.
  int keys() const;
  // Stars of each level's last win in this run.
  int stars() const;
  // The level before the first locked one (none when level 0 is locked), or the last level.
  LevelProgress* getLastUnlockedLevelProgress() const;
  bool isAllLevelsPassed() const;
  // Neighbours in the current player's list; none before the first and after the last.
  ExperimentProgress* prevExperiment() const;
  ExperimentProgress* nextExperiment() const;
  // The previous experiment holds at least the keys needed (the first experiment: true).
  bool isKeysEnough() const;
  // The previous experiment holds exactly the keys needed, and some are needed.
  bool isAllKeysCollected() const;
  // Cheese to open it now: 5 per missing key (the first experiment: 0).
  int unlockCost() const;

  void addTicked(const std::string& friendId);
  bool hasTicked(const std::string& friendId) const;
  bool hasAllTickets() const { return static_cast<int>(tickets_.size()) >= TICKETS_NEEDED; }

  // Before a server record is taken: closed (but the first), no tickets or cheese, levels cleared.
  void clear();
  // The experiment's entry in the local profile.
  nlohmann::json encode();
  void decode(const nlohmann::json& entry);
  // The experiment's card in the synchronised game record.
  nlohmann::json encodeServer();
  // Takes a card: opens it, takes its cheese, its successor's tickets and its levels; answers
  // whether any level changed.
  bool decodeServer(const nlohmann::json& card);

  // A social id as text: numbers and their decimal text are the same id; none for anything else.
  static std::optional<std::string> friendIdText(const nlohmann::json& id);

 private:
  const ExperimentType* experimentType_;
  bool unlocked_ = false;
  std::vector<std::unique_ptr<LevelProgress>> levelProgresses_;
  bool comicsSeen_ = false;
  int cheeseUsedToUnlock_ = 0;
  std::vector<std::string> tickets_;
  bool justUnlocked_ = false;
};

}  // namespace pelloria
