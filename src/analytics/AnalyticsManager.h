// Usage analytics: one operation per game event, each naming its events and their properties.
// The base sends nothing; the phone build's subclass hands sessions and events to the analytics
// service. Also keeps the time of the first launch and whether the games screen was opened.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "game/LevelManager.h"
#include "tarnquill/utils/Service.h"

namespace platform {
class LocalStore;
}

namespace pelloria {

class Achievement;
class BoosterType;
class ExperimentProgress;
class LevelProgress;
class MailMessage;
class ShopPackage;
class UpgradeType;

class AnalyticsManager : public tarnquill::Service<AnalyticsManager> {
 public:
  static constexpr const char* STORE_NAME = "userAnalytics";
  static constexpr const char* STORE_KEY = "data";

  // Reads the store (writing it at once on the first launch) and fills the links through which
  // the record, the trophies, the data layer and the platform report.
  AnalyticsManager();
  virtual ~AnalyticsManager();
  AnalyticsManager(const AnalyticsManager&) = delete;
  AnalyticsManager& operator=(const AnalyticsManager&) = delete;

  void load();
  // Writes the store whole and flushes it.
  void save();
  // Nothing here; the service's session in the phone build.
  virtual void startSession();
  virtual void stopSession();
  // Properties are an object in the order given, or null for none. Nothing is sent here.
  virtual void logEvent(const std::string& eventName, const nlohmann::ordered_json& properties = nullptr);

  // ---- The game's events ------------------------------------------------------------------
  void onIntroSeen();
  void onFirstComicsSeen();
  // Ends with the beaten friends' wall posts.
  void onLevelWon(LevelProgress& level);
  // After the level's loss count has grown.
  void onLevelLoose(const LevelProgress& level);
  // A booster bought for cheese in a level (its info popup, the last-chance offer).
  void onBoosterBought(const BoosterType& boosterType, const LevelProgress& level);
  // A booster paid at the level's first shot.
  void onBoosterUsed(const BoosterType& boosterType, const LevelProgress& level);
  // A hamster or an upgrade bought.
  void onUpgradeBought(const UpgradeType& upgradeType);
  // way: one of ExperimentUnlockWays. Ends with the experiment's wall post.
  void onExperimentUnlocked(ExperimentProgress& experiment, std::string_view way);
  // A gift or request the server took (nothing without one); a gift ends with its wall post.
  void onMessageSent(const MailMessage* message);
  // A gift that answers a friend's request; ends with its wall post.
  void onResponseSent(const MailMessage& response);
  // One event per life bought.
  void onLivesBought(int amount);
  void onBuyCheesePlusPressed();
  // A bought package, or a free one taken from the shop.
  void onCheeseBought(const ShopPackage& shopPackage);
  void onTrophyGot(const Achievement& trophy);
  void onFBConnect();
  void onFBStoryLevel(const LevelProgress& level);
  void onFBStoryAchievement(const Achievement& trophy);
  // Once per installation.
  void onMoreGamesClick();

  // ---- State ------------------------------------------------------------------------------
  // Milliseconds since the epoch of the installation's first launch.
  int64_t launchTime() const { return launchTime_; }
  bool moreGamesClicked() const { return moreGamesClicked_; }
  // What the level controller reports through (made after this manager).
  LevelManager::Analytics& levelAnalytics();

  // The title an event gives a level ("null" when it has none), and the current level's: the
  // last unlocked level, "0" without one.
  static std::string levelTitle(const LevelProgress& level);
  static std::string currentLevelTitle();

 private:
  class Links;

  void onRequestSent(const MailMessage& request);
  void onGiftSent(const MailMessage& gift);
  // The event of a mail item: a key, a life ("Life " + word) or a booster for a level ("Balls "
  // or "Time " + word; none without a trace for an id that does not decode).
  void logMailItem(const MailMessage& message, const char* word, const char* badBoosterTrace);
  // Experiment properties of a key item: its number and Number 1.
  static nlohmann::ordered_json keyProperties(int itemId);
  static nlohmann::ordered_json levelProperty(std::string title);
  // Days since the first launch, unrounded, as the shortest text of the number.
  std::string daysPassed() const;

  std::shared_ptr<platform::LocalStore> store_;
  int64_t launchTime_ = 0;
  bool moreGamesClicked_ = false;
  std::unique_ptr<Links> links_;
  // Last: the object is current once the members above exist, and no longer before they go.
  Current current_{this};
};

}  // namespace pelloria
