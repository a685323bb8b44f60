// The player's record: cheese, lives and their refill, boosters, purchases, experiment and
// level progress with the map position, hamsters, friends, the synchronisation flags, the
// daily-gift cycle, and the local and server forms of all of it.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/experiment/ExperimentProgress.h"
#include "data/hamster/Hamster.h"
#include "data/level/LevelProgress.h"
#include "data/user/Friend.h"

namespace pelloria {

class BoosterType;
class LifeUpgradeType;
class MailMessage;
class ShopPackage;

class User : public Friend {
 public:
  static constexpr const char* EVENT_LIVES_CHANGED = "EVENT_LIVES_CHANGED";
  static constexpr const char* EVENT_CHEESE_CHANGED = "EVENT_CHEESE_CHANGED";
  static constexpr const char* EVENT_FRIENDS_RECEIVED = "EVENT_FRIENDS_RECEIVED";
  static constexpr const char* EVENT_SYNCED = "EVENT_SYNCED";

  // Booster ids from here on are boosters for one level (kind × 400 + level id).
  static constexpr int BOOSTER_LEVEL_ID_START = 100;
  // Position: the player stands at the safe of the experiment.
  static constexpr int SAFE_LEVEL = 100;
  static constexpr int64_t dailyGiftPeriod = 86'400'000;
  static constexpr int dailyGiftPeriods = 5;
  // Account platform that prices repeated offers by cost × offer.
  static constexpr int PLATFORM_VK = 3;

  // Cheese per life bought (a setting, not a constant).
  static inline int buyLiveCost = 3;

  // The server time of the last reply that carried one; the local clock minus it is kept as
  // the correction of the lives timer and the daily gift.
  static void setServerTime(int64_t serverTime);
  static std::optional<int64_t> serverTime() { return serverTime_; }
  static int64_t serverTimeDifferenceMillis() { return serverTimeDifferenceMillis_; }
  // The phone's clock corrected by the last server time.
  static int64_t calcCurrentServerTime();
  // Forgets the server time (a new run, or a test starting over).
  static void resetServerTime();

  // Built from the game-rules registry, which must exist.
  explicit User(int profileIndex = -1);
  ~User() override;
  User(const User&) = delete;
  User& operator=(const User&) = delete;

  // ---- Cheese -------------------------------------------------------------------------
  // earned + purchased - spent.
  // Counted wide: two large counters must not wrap the balance.
  int cheeseAmount() const {
    const int64_t balance = int64_t{cheeseEarned_} + cheesePurchased_ - cheeseSpent_;
    return static_cast<int>(std::clamp<int64_t>(balance, INT_MIN, INT_MAX));
  }
  int cheeseEarned() const { return cheeseEarned_; }
  void setCheeseEarned(int v) { cheeseEarned_ = v; }
  int cheeseSpent() const { return cheeseSpent_; }
  void setCheeseSpent(int v) { cheeseSpent_ = v; }
  // The cheese spent, cut to what was earned and bought so that the balance is never below 0
  // (traced, naming where the counters came from).
  static int spentWithinBalance(int earned, int purchased, int spent, std::string_view source);
  int cheesePurchased() const { return cheesePurchased_; }
  // Every grant goes through here; a change is announced, the granting code saves.
  void setCheesePurchased(int v);
  // Cheese won in a level: logged and announced, not saved.
  void addCheeseEarned(int amount);
  // Cheese paid: announced, not logged or saved (each purchase does that).
  void removeCheese(int amount);

  // ---- Lives --------------------------------------------------------------------------
  int maxLives() const { return initLives_ + static_cast<int>(lifeUpgrades_.size()); }
  // Refills by time first.
  int lives();
  // The lives as last stored, without a refill.
  int storedLives() const { return lives_; }
  // Cut to the maximum; a change is announced. Not saved.
  void setLives(int value);
  bool isFullLives() const { return lives_ >= maxLives(); }
  // One life per full 30 minutes on the server-corrected clock since the reference instant.
  void updateLives();
  // Milliseconds to the next life, 0 at full lives.
  int64_t nextLifeTime();
  // The life taken at the player's first action in a level.
  void removeLife();
  // The life given back when a won level is recorded.
  void addLife();
  int64_t newLifeTime() const { return newLifeTime_; }
  int64_t lifeChangedTime() const { return lifeChangedTime_; }
  void setLifeChangedTime(int64_t t) { lifeChangedTime_ = t; }
  const std::vector<const LifeUpgradeType*>& lifeUpgrades() const { return lifeUpgrades_; }
  bool hasLifeUpgrade(const LifeUpgradeType* upgrade) const;
  // The next life upgrade to offer, or none after the last.
  const LifeUpgradeType* nextLifeUpgrade() const;
  // Refused (nothing charged) without an upgrade, for one already held or whose previous step
  // is missing, and with too little cheese.
  bool buyLifeUpgrade(const LifeUpgradeType* upgrade);
  // The price of the missing lives, after the refill by time.
  int getLivesFullRefillCost();
  // Buys the missing lives (after the refill by time); false with too little cheese.
  bool refillLives();

  // ---- Boosters -----------------------------------------------------------------------
  const std::map<int, int>& boosters() const { return boosters_; }
  // Kinds of 100 or more are used on the spot and never kept.
  void addBooster(const BoosterType* kind, int amount, bool selected = false);
  void addFreeBooster(const BoosterType* kind, int amount, bool selected = true) { addBooster(kind, amount, selected); }
  int getBoosterAmount(const BoosterType* kind) const;
  // Uses one owned booster (logged); false when none is owned.
  bool removeBooster(const BoosterType* kind);
  // rate: the offer's number (1 before a level; the last-chance offer's number in it).
  bool buyBooster(const BoosterType* kind, bool store, int rate = 1);
  // The price of that offer of the kind on the current account platform.
  int getBoosterPrice(const BoosterType& kind, int rate) const;
  void setBoosterSelected(const BoosterType* kind, bool selected, bool save);
  bool isBoosterSelected(const BoosterType* kind) const;
  const std::vector<const BoosterType*>& selectedBoosters() const { return selectedBoosters_; }

  // Boosters friends gave for one level, by booster-for-level id; each change is reported to
  // its level. False when the id names no booster of an existing level.
  bool setBoosterLevelAmount(int id, int amount);
  bool addBoosterLevel(int id, int amount);
  // Uses gifted boosters of a level (logged when there were any).
  void removeBoosterLevel(int id, int amount = 1);
  const std::map<int, std::shared_ptr<LevelBoosterAmount>>& boostersForLevels() const { return boostersForLevels_; }

  // ---- Other purchases ----------------------------------------------------------------
  // Pays for a hamster or an upgrade; refused for one already bought or whose dependency is
  // not bought, and with too little cheese.
  bool buyUpgrade(Upgrade& upgrade);
  // Opens an experiment for cheese; nothing for one already open or with too little cheese.
  void buyExperimentUnlock(ExperimentProgress& experiment);
  // A free-cheese offer, granted once.
  void getFreeCheese(const ShopPackage& shopPackage);
  bool hasBonusCheeseGot(std::string_view productId) const;
  // Free cheese product id to the trophy type that remembers it was taken.
  static const std::map<std::string, int, std::less<>>& freeCheesePackageIdToAchievementType();

  // ---- Progress -----------------------------------------------------------------------
  int profileIndex() const { return profileIndex_; }
  const std::vector<std::unique_ptr<ExperimentProgress>>& experimentProgress() const { return experimentProgress_; }
  ExperimentProgress* getExperimentProgress(int experiment) const;
  const std::vector<std::unique_ptr<Hamster>>& hamsters() const { return hamsters_; }
  int starsTotal() const { return starsTotal_; }
  int starsSpent() const { return starsSpent_; }
  int starsCurrent() const { return starsTotal_ - starsSpent_; }
  int keys() const;
  bool inited() const { return inited_; }

  // Stars total again, then every experiment's level locks.
  void updateUserParams();
  LevelProgress* getLevelProgress(int experiment, int level) const;
  const std::vector<std::unique_ptr<LevelProgress>>* getLevelsProgress(const ExperimentProgress* experiment) const;
  // The next level of the same experiment, none after its last.
  LevelProgress* getNextLevel(const LevelProgress* level) const;
  // The player's best score there, -1 when the level has no progress.
  int getHighScoresForLevel(int experiment, int level) const override;
  bool isLevelPassed(int experiment, int level) const;

  // ---- Position -----------------------------------------------------------------------
  ExperimentProgress* getLastUnlockedExperiment() const;
  LevelProgress* getLastUnlockedLevel() const;
  // Works out where the player stands, then which hamsters are available.
  void updateCurrentLevel();
  ExperimentProgress* currentExperiment() const { return currentExperiment_; }
  LevelProgress* currentLevel() const { return currentLevel_; }
  int currentExperimentNumber() const { return currentExperimentNumber_; }
  int currentLevelNumber() const { return currentLevelNumber_; }
  bool isCurrentLevel(int experiment, int level) const;
  // The player's own position (as for a friend, the furthest place on the map).
  bool isLastLevel(int experiment, int level) const override { return isCurrentLevel(experiment, level); }
  // The position has reached that level (at a safe, only level 100 of that experiment).
  bool isLevelPlayed(int experiment, int level) const;

  // ---- Hamsters and upgrades ----------------------------------------------------------
  Hamster* getHamsterByType(int hamsterIndex) const;
  Hamster* getHamster(const HamsterType* type) const;
  // The first hamster not bought that becomes available at that level.
  Hamster* getNewHamsterUnlocked(int experiment, int level) const;
  void updateHamsterUnlocked();
  // An upgrade or hamster by its id; none for an id that names nothing.
  Upgrade* getUpgradeById(int id) const;
  Upgrade* getUpgrade(int hamsterIndex, int branch, int level) const;
  int getAvailableUpgrades() const;

  // ---- Friends' tickets and mail ------------------------------------------------------
  void addTicketToExperiment(int experiment, const nlohmann::json& friendId);
  bool canAddKeyGift(int experiment, const nlohmann::json& friendId) const;
  // Whether accepting the message now would have an effect.
  bool canBeApplied(const MailMessage& message);

  // ---- Friends ------------------------------------------------------------------------
  const std::vector<std::shared_ptr<Friend>>& friends() const { return friends_; }
  std::shared_ptr<Friend> getFriend(const nlohmann::json& id) const;
  // Ignored when a friend with an equal id is listed.
  void addFriend(std::shared_ptr<Friend> friendRecord);
  void clearFriends() { friends_.clear(); }
  // The friends standing at that place, or none when no friend does.
  std::optional<std::vector<std::shared_ptr<Friend>>> getFriendsForLevel(int experiment, int level) const;
  // The friend with the lowest score above the player's own there.
  std::shared_ptr<Friend> getBetterFriendForLevel(int experiment, int level) const;
  // The social layer has filled the friend list.
  void onFriendsReceived();

  // ---- Identity and synchronisation ---------------------------------------------------
  // Null or the current id is ignored: only clearId removes it.
  void setId(const nlohmann::json& id) override;
  // Logout: no id, and the next synchronisation is a full one.
  void clearId();
  // Forgets the server's record of this player: the game id (flushed) and the change logs.
  void forgetServerRecord();
  // The full synchronisation of start-up and login; "EVENT_SYNCED" when it ends, also on failure.
  void syncUser();
  bool synced() const { return synced_; }
  bool fullSyncDone() const { return fullSyncDone_; }
  void setFullSyncDone(bool v) { fullSyncDone_ = v; }

  // ---- Daily gift ---------------------------------------------------------------------
  bool checkDailyBoosterWon();
  void cleanDailyGiftPeriod();
  void saveNextDailyGiftState(std::function<void()> callback = nullptr);
  void saveDailyGiftState(std::function<void()> callback = nullptr);
  int dailyGiftCycle() const { return dailyGiftCycle_; }
  void setDailyGiftCycle(int day) { dailyGiftCycle_ = day; }
  const std::optional<int64_t>& lastServerLogin() const { return lastServerLogin_; }
  void setLastServerLogin(std::optional<int64_t> t) { lastServerLogin_ = t; }
  // The cheese of a gift day: the day's number.
  static int getCheeseBonus(int day) { return day; }

  // ---- Other flags --------------------------------------------------------------------
  bool rated() const { return rated_; }
  void setRated(bool v) { rated_ = v; }
  bool boughtSale() const { return boughtSale_; }
  // Saved locally.
  void setBoughtSale(bool v);
  const std::optional<std::string>& currency() const { return currency_; }
  const std::optional<std::string>& lang() const { return lang_; }
  // Fixed values that analytics reports.
  int getTotalBoostersAmount(const BoosterType*) const { return 1; }
  int getTotalExperimentsUnlockedByFriends() const { return 1; }

  // ---- Server forms -------------------------------------------------------------------
  // Bought hamsters, each followed by its bought upgrades; then the life upgrades.
  std::vector<int> encodeUpgradesServer() const;
  void decodeUpgradesServer(const nlohmann::json& ids);
  // [{"id", "amount"}]: the inventory, then the boosters for one level.
  nlohmann::ordered_json encodeBoostersServer() const;
  void decodeBoostersServer(const nlohmann::json& entries);
  // The experiments' cards up to the first one not open.
  nlohmann::json encodeExperimentServer();
  // Applies each card to its experiment; whether any changed something.
  bool decodeExperimentServer(const nlohmann::json& cards);
  // Before a server record is applied: progress, boosters and hamster purchases go; cheese,
  // lives, life upgrades, the selection, friends, flags and the daily gift stay.
  void clear();

  // ---- Local profile ------------------------------------------------------------------
  // A local save of a change; with updateServer also a synchronisation.
  void saveProfile(bool updateServer = false);
  // A local save that is no change by the player (the timed refill, an adopted server record).
  void storeProfile();
  // Counts the saves of changes: a full synchronisation in flight compares it to see whether
  // the record changed meanwhile.
  uint64_t changeCount() const { return changeCount_; }
  void countChange() { ++changeCount_; }
  nlohmann::ordered_json encodeProfile();
  // The owner test, then the loading; false when nothing was loaded.
  bool decodeProfile(const nlohmann::json& profile);

 protected:
  // The lives timer's reference becomes the server-corrected now.
  void resetLifeTimer();

 private:
  static std::optional<std::string> friendKey(const nlohmann::json& friendId);
  void loadHamsters(const nlohmann::json& list);
  void loadBoosters(const nlohmann::json& list);

  static inline std::optional<int64_t> serverTime_;
  static inline int64_t serverTimeDifferenceMillis_ = 0;

  // Economy.
  int cheeseEarned_ = 0;
  int cheesePurchased_ = 0;
  int cheeseSpent_ = 0;
  int initLives_ = 5;
  int lives_ = 5;
  int64_t newLifeTime_ = 1'800'000;
  int64_t lifeChangedTime_ = 0;
  std::vector<const LifeUpgradeType*> lifeUpgrades_;
  std::map<int, int> boosters_;
  std::map<int, std::shared_ptr<LevelBoosterAmount>> boostersForLevels_;
  std::vector<const BoosterType*> selectedBoosters_;

  // Structure.
  int profileIndex_;
  std::vector<std::unique_ptr<ExperimentProgress>> experimentProgress_;
  std::vector<std::unique_ptr<Hamster>> hamsters_;
  int starsTotal_ = 0;
  int starsSpent_ = 0;
  ExperimentProgress* currentExperiment_ = nullptr;
  LevelProgress* currentLevel_ = nullptr;
  int currentExperimentNumber_ = -1;
  int currentLevelNumber_ = -1;
  std::vector<std::shared_ptr<Friend>> friends_;
  bool inited_ = false;
  uint64_t changeCount_ = 0;

  // Online side.
  bool synced_ = false;
  bool fullSyncDone_ = false;
  int dailyGiftCycle_ = 0;
  std::optional<int64_t> lastServerLogin_;
  bool rated_ = false;
  bool boughtSale_ = false;
  std::optional<std::string> currency_;
  std::optional<std::string> lang_;
};

}  // namespace pelloria
