// The trophies: read from "achievements_config", checked after a won level, after an upgrade
// purchase and on the events that win them, paid in cheese, stored as the ids of the won ones,
// and shown one popup after another.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/achievements/Achievement.h"
#include "platform/core/Lifetime.h"
#include "tarnquill/utils/Service.h"

namespace tarnquill {
class EventArgs;
struct ListenerId;
}

namespace pelloria {

class BoosterType;
class LevelProgress;
class MailMessage;

class AchievementsManager : public platform::Lifetime, public tarnquill::Service<AchievementsManager> {
 public:
  static constexpr const char* FILE_NAME = "achievements_config";
  // What the trophy popup reports once it has hidden.
  static constexpr const char* EVENT_HIDDEN_POST_LOGIC = "EVENT_HIDDEN_POST_LOGIC";
  // Seconds between one trophy popup hiding and the next showing.
  static constexpr double NEXT_POPUP_DELAY = 0.1;
  // The ball colour whose groups count for Runner's wishes.
  static constexpr int GREEN_COLOR = 3;

  // The manager, made (and the file read) on first use.
  static AchievementsManager& instance();
  static bool exists() { return Service::instance != nullptr; }
  // Drops the manager and the statistics (a new run, or a test starting over).
  static void reset();
  // Lets the player's record reach the trophies; the manager is made when the record first asks.
  static void linkToRecord();

  ~AchievementsManager() override;
  AchievementsManager(const AchievementsManager&) = delete;
  AchievementsManager& operator=(const AchievementsManager&) = delete;

  // Every trophy stage, in file order (the trophy screen lists those not hidden).
  const std::vector<std::unique_ptr<Achievement>>& achievements() const { return achievements_; }
  Achievement* getAchievementById(int id) const;
  // The first trophy of the type in file order.
  Achievement* getAchievementByType(int type) const;

  // The ids of the won trophies in list order: the profile's and the server record's list.
  std::vector<int> encodeAchievements() const;
  // Clears every won flag, then sets those of the listed ids that name a trophy.
  void decodeAchievements(const nlohmann::json& data);

  // After a won level: every trophy whose condition holds now is won and paid; one save with
  // synchronisation when any was. The new ones in file order.
  std::vector<Achievement*> checkForNewAchievements(const LevelProgress& level);
  // After a hamster or an upgrade was bought: at most one upgrade trophy, with its popup.
  void checkForNewUpgradesAchievements();

  // Shows the trophies' popups one after another, then calls back once.
  void showAchievementsWon(std::vector<Achievement*> list, std::function<void()> callback);
  void showAchievementWon(Achievement& trophy);

  // Event trophies: a mail message has been sent; lives were bought.
  void onGiftSent(const MailMessage& message);
  void onLivesBought(int lives);

  // The free-cheese flags: the first trophy of the type, without reward or popup.
  bool isAchievementWon(int type) const;
  void setAchievementWon(int type);

  // This attempt's statistics, fed by the level play; each keeps its largest value.
  static inline const BoosterType* levelBoosterUsed = nullptr;
  static inline int droppedBallsInTime = 0;
  static inline int greenBallsPoppedRunnerThinkingAbout = 0;
  static inline int shotsWhileMaxCombo = 0;
  // At each level reset.
  static void clearStatistics();
  static void onLevelBoosterUsed(const BoosterType* kind) { levelBoosterUsed = kind; }
  static void onThinkBallsPopped(int colour, int count);
  static void onBallsDropped(int count);
  static void onShotsInCombo(int count);

 private:
  AchievementsManager();
  void load();
  // The flag and the cheese.
  static void award(Achievement& trophy);
  void activateAchievement(int type);
  void showNextAchievement();
  void onTrophyPopupHidden(const tarnquill::EventArgs& args);
  tarnquill::ListenerId popupListener() const;

  // The manager made on first use.
  static inline std::unique_ptr<AchievementsManager> owned_;

  std::vector<std::unique_ptr<Achievement>> achievements_;
  std::vector<Achievement*> queue_;
  std::function<void()> queueCallback_;
  // Last: the object is current once the members above exist, and no longer before they go.
  Current current_{this};
};

}  // namespace pelloria
