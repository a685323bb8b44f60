// Usage analytics.
#include "analytics/AnalyticsManager.h"

#include "system/PlatformHooks.h"
#include "analytics/ExperimentUnlockWays.h"
#include "data/DataHooks.h"
#include "data/DataTypes.h"
#include "data/achievements/Achievement.h"
#include "data/achievements/AchievementsLinks.h"
#include "data/boosters/BoosterType.h"
#include "data/experiment/ExperimentProgress.h"
#include "data/hamster/upgrade/types/UpgradeType.h"
#include "data/level/LevelProgress.h"
#include "data/messages/MailMessage.h"
#include "data/messages/MessageItemTypes.h"
#include "data/messages/MessageTypes.h"
#include "data/shop/ShopPackage.h"
#include "data/user/ProfileManager.h"
#include "data/user/RecordLinks.h"
#include "data/user/User.h"
#include "platform/core/Trace.h"
#include "platform/store/LocalStore.h"
#include "platform/time/Clock.h"
#include "social/SocialManager.h"

namespace pelloria {

// What the record, the trophies and the level controller report through.
class AnalyticsManager::Links final : public RecordAnalytics,
                                      public AchievementsAnalytics,
                                      public LevelManager::Analytics {
 public:
  explicit Links(AnalyticsManager& manager) : manager_(manager) {}
  void onUpgradeBought(const UpgradeType& kind) override { manager_.onUpgradeBought(kind); }
  void onTrophyGot(const Achievement& trophy) override { manager_.onTrophyGot(trophy); }
  void onLevelWon(LevelProgress& level) override { manager_.onLevelWon(level); }
  void onBoosterUsed(int boosterKind, const LevelProgress& level) override {
    // The level controller reports a booster by number. When the number has no type, or the data
    // types don't exist, no event is logged.
    const BoosterType* type = DataTypes::instance ? DataTypes::instance->getBoosterType(boosterKind) : nullptr;
    if (type) manager_.onBoosterUsed(*type, level);
  }

 private:
  AnalyticsManager& manager_;
};

// Loads the stored launch time before any link is set, so an event that needs the days passed has
// it from the start. The record, the trophies and the hooks then report through links_ or through
// lambdas over this. The level controller isn't connected here; it is given levelAnalytics()
// separately.
AnalyticsManager::AnalyticsManager() : links_(std::make_unique<Links>(*this)) {
  load();
  RecordLinks::setAnalytics(links_.get());
  AchievementsLinks::setAnalytics(links_.get());
  DataHooks::current().onLevelLoose = [this](LevelProgress& level) { onLevelLoose(level); };
  PlatformHooks::startAnalyticsSession = [this] { startSession(); };
  PlatformHooks::stopAnalyticsSession = [this] { stopSession(); };
}

AnalyticsManager::~AnalyticsManager() {
  // A manager that is no longer current leaves the slots alone, since they may belong to its
  // successor.
  if (instance != this) return;
  RecordLinks::setAnalytics(nullptr);
  AchievementsLinks::setAnalytics(nullptr);
  DataHooks::current().onLevelLoose = nullptr;
  PlatformHooks::startAnalyticsSession = nullptr;
  PlatformHooks::stopAnalyticsSession = nullptr;
  // The level controller may have been given another receiver since, so it is cleared only when it
  // still points to this manager's links.
  if (LevelManager::instance && LevelManager::instance->analytics() == &levelAnalytics())
    LevelManager::instance->setAnalytics(nullptr);
}

LevelManager::Analytics& AnalyticsManager::levelAnalytics() { return *links_; }

// ---- The store ------------------------------------------------------------------------------

void AnalyticsManager::load() {
  store_ = platform::LocalStore::getLocal(STORE_NAME);
  const nlohmann::json data = store_->get(STORE_KEY);
  // The key is checked before it is read, because indexing a constant JSON object by a missing key
  // is not allowed.
  const nlohmann::json* launch = data.is_object() && data.contains("launchTime") ? &data["launchTime"] : nullptr;
  if (launch && launch->is_number()) {
    // A whole number is read directly; one stored with a fraction part, such as 1700000000000.0,
    // is read as a double and cut to 1700000000000.
    launchTime_ = launch->is_number_integer() ? launch->get<int64_t>() : static_cast<int64_t>(launch->get<double>());
    const auto clicked = data.find("moreGamesClicked");
    // A missing flag, or one that isn't a boolean, counts as not clicked and doesn't spoil a good
    // launch time.
    moreGamesClicked_ = clicked != data.end() && clicked->is_boolean() && clicked->get<bool>();
    return;
  }
  // The first launch, or a record that cannot tell it: it starts now.
  if (!data.is_null()) platform::trace("analytics: stored data unreadable, launch time starts now");
  launchTime_ = platform::Clock::wallMillis();
  moreGamesClicked_ = false;
  // Saved at once, so later runs count their days from this same moment.
  save();
}

void AnalyticsManager::save() {
  if (!store_) store_ = platform::LocalStore::getLocal(STORE_NAME);
  // Both values are written together as one object, so a field added to the record must be written
  // here and read in load().
  store_->set(STORE_KEY, {{"launchTime", launchTime_}, {"moreGamesClicked", moreGamesClicked_}});
  store_->flush();
}

void AnalyticsManager::startSession() {}

void AnalyticsManager::stopSession() {}

// Does nothing at this level. The event methods below report through it, so they can be called
// whether or not a service stands behind it.
void AnalyticsManager::logEvent(const std::string&, const nlohmann::ordered_json&) {}

// ---- Names and properties -------------------------------------------------------------------

std::string AnalyticsManager::levelTitle(const LevelProgress& level) { return level.title().value_or("null"); }

std::string AnalyticsManager::currentLevelTitle() {
  const User* user = ProfileManager::currentUser;
  // With no user or no unlocked level the title is "0", which differs from the "null" that
  // levelTitle gives a level without a title.
  const LevelProgress* level = user ? user->getLastUnlockedLevel() : nullptr;
  return level ? levelTitle(*level) : "0";
}

nlohmann::ordered_json AnalyticsManager::levelProperty(std::string title) { return {{"Level", std::move(title)}}; }

nlohmann::ordered_json AnalyticsManager::keyProperties(int itemId) {
  // Experiments are numbered from 0 in the item id and from 1 in the events, so a decoded 2 is
  // reported as 3.
  return {{"Experiment", MessageItemTypes::decodeKeyExperiment(itemId) + 1}, {"Number", 1}};
}

std::string AnalyticsManager::daysPassed() const {
  // The cast comes before the divisions, so part days are kept: 129600000 ms gives 1.5 days.
  const double days = static_cast<double>(platform::Clock::wallMillis() - launchTime_) / 1000 / 60 / 60 / 24;
  return ShopPackage::priceText(days);
}

// ---- The game's events ----------------------------------------------------------------------

void AnalyticsManager::onIntroSeen() { logEvent("Comics Introduction"); }

void AnalyticsManager::onFirstComicsSeen() { logEvent("Comics Before 1lvl"); }

void AnalyticsManager::onLevelWon(LevelProgress& level) {
  const auto properties = levelProperty(levelTitle(level));
  // A first win gives both the first-time event and the general one, so "Level Won" counts all
  // wins. For example, a first win in experiment 0 with maxStars() at 2 logs "Level Won First
  // Time", "Level Won", "Star 2" and "Level Won In Exp 1".
  if (level.isFirstTimePassed()) logEvent("Level Won First Time", properties);
  logEvent("Level Won", properties);
  // A repeated win that earned no stars logs no star event. The number in the name comes from
  // maxStars(), not from starsEarned().
  if (level.isFirstTimePassed() || level.starsEarned() > 0)
    logEvent("Star " + std::to_string(level.maxStars()), properties);
  logEvent("Level Won In Exp " + std::to_string(level.experiment() + 1), {{"Cheese", level.currentCheese()}});
  // The wall post is separate from the events and is skipped when there is no social layer.
  if (SocialManager::instance) SocialManager::instance->postOnWallBeatedFriendsLevel(level);
}

void AnalyticsManager::onLevelLoose(const LevelProgress& level) {
  const auto properties = levelProperty(levelTitle(level));
  // Counts of 0 and 1 both pass as the first loss. From 2 on only the general event is logged.
  if (level.lostTimes() <= 1) logEvent("Level Lose First Time", properties);
  logEvent("Level Lose", properties);
}

void AnalyticsManager::onBoosterBought(const BoosterType& boosterType, const LevelProgress& level) {
  const std::string title = boosterType.title();
  const User* user = ProfileManager::currentUser;
  // Number is the user's total for this booster type as it stands at the time of the call, or 1
  // when there is no user.
  const int number = user ? user->getTotalBoostersAmount(&boosterType) : 1;
  // Each purchase is logged twice: once under a shared name with the booster as a property, and
  // once under the booster's own name with the running number.
  logEvent("Booster Any Bought", {{"Level", levelTitle(level)}, {"Booster", title}});
  logEvent("Booster Bought " + title, {{"Level", levelTitle(level)}, {"Number", number}});
}

void AnalyticsManager::onBoosterUsed(const BoosterType& boosterType, const LevelProgress& level) {
  logEvent("Booster " + boosterType.title() + " Used ", levelProperty(levelTitle(level)));
}

void AnalyticsManager::onUpgradeBought(const UpgradeType& upgradeType) {
  // An upgrade isn't tied to a level, so the last unlocked one stands for the player's progress.
  const auto properties = levelProperty(currentLevelTitle());
  // A hamster is the root of its own tree.
  if (upgradeType.branch() < 0) {
    logEvent("Bought Hamster " + upgradeType.title(), properties);
    return;
  }
  // Reached only for upgrades inside a tree, so hamsters aren't counted in the "Any" total.
  logEvent("Bought Upgrade Any", properties);
  logEvent("Bought Upgrade " + upgradeType.title(), properties);
}

void AnalyticsManager::onExperimentUnlocked(ExperimentProgress& experiment, std::string_view way) {
  const std::string number = std::to_string(experiment.type() + 1);
  // Logged for every way, while the events below add detail for three known ones. Experiment type
  // 1 opened with keys gives "Unlock Experiment 2" and then "Unlock Experiment Keys Way" with "2".
  // Any other way gives the first event alone.
  logEvent("Unlock Experiment " + number, {{"way", way}});
  if (way == ExperimentUnlockWays::KEYS) {
    logEvent("Unlock Experiment Keys Way", {{"Experiment", number}});
  } else if (way == ExperimentUnlockWays::CHEESE) {
    logEvent("Unlock Experiment Cheese Way", {{"Experiment", number}});
  } else if (way == ExperimentUnlockWays::FRIENDS) {
    const User* user = ProfileManager::currentUser;
    // The count covers all experiments this user has opened through friends, or is 1 without a
    // user.
    const int unlocked = user ? user->getTotalExperimentsUnlockedByFriends() : 1;
    logEvent("Unlock Experiment Friends Way", {{"Experiment", number}, {"Number", unlocked}});
  }
  if (SocialManager::instance) SocialManager::instance->postOnWallExperiment(experiment);
}

void AnalyticsManager::onMessageSent(const MailMessage* message) {
  // A null message is ignored, and so are types other than requests and gifts. Responses don't
  // pass through here; they have their own entry, onResponseSent.
  if (!message) return;
  if (message->messageType() == MessageTypes::REQUEST) {
    onRequestSent(*message);
  } else if (message->messageType() == MessageTypes::GIFT) {
    onGiftSent(*message);
  }
}

void AnalyticsManager::onRequestSent(const MailMessage& request) {
  logMailItem(request, "Request", "incorrect booster level analytics info");
}

void AnalyticsManager::onGiftSent(const MailMessage& gift) {
  // The null trace text also tells logMailItem to leave out boosters for a level.
  logMailItem(gift, "Gift", nullptr);
  if (SocialManager::instance) SocialManager::instance->postOnWallGiftSent(gift);
}

void AnalyticsManager::onResponseSent(const MailMessage& response) {
  logMailItem(response, "Response", "incorrect booster level analytics info response");
  // A response is posted on the wall in the same way as a gift, since both send an item; a request
  // posts nothing.
  if (SocialManager::instance) SocialManager::instance->postOnWallGiftSent(response);
}

// Shared by requests, gifts and responses. The item type decoded from the id picks the event, and
// word goes into its name, as in "Life Gift". Unknown item types log nothing.
void AnalyticsManager::logMailItem(const MailMessage& message, const char* word, const char* badBoosterTrace) {
  const int itemId = message.itemId();
  switch (MessageItemTypes::decodeItemType(itemId)) {
    case MessageItemTypes::KEY_ITEM:
      // Keys use one event name whatever the word, so requests, gifts and responses of keys are
      // counted together.
      logEvent("Unlock Experiment Request Friends", keyProperties(itemId));
      return;
    case MessageItemTypes::LIFE_ITEM:
      logEvent(std::string("Life ") + word, levelProperty(currentLevelTitle()));
      return;
    case MessageItemTypes::BOOSTER_LEVEL_ITEM: {
      // Gifts of a booster for a level report nothing of their own.
      if (!badBoosterTrace) return;
      // The first decoded part is the booster kind; the other two find the level the booster is
      // meant for.
      const auto parts = MessageItemTypes::decodeBoosterLevelId(itemId);
      const int kind = parts ? (*parts)[0] : 0;
      // Only extra balls and extra time are reported for a level. Another kind leaves the caller's
      // trace line and no event.
      if (kind != BoosterType::TYPE_ADD_BALLS && kind != BoosterType::TYPE_ADD_TIME) {
        platform::trace("{}", badBoosterTrace);
        return;
      }
      const User* user = ProfileManager::currentUser;
      const LevelProgress* level = user ? user->getLevelProgress((*parts)[1], (*parts)[2]) : nullptr;
      const char* booster = kind == BoosterType::TYPE_ADD_BALLS ? "Balls " : "Time ";
      // Gives names such as "Balls Request" or "Time Response". The level is the one named in the
      // item, not the player's current one, and is "0" when it can't be found.
      logEvent(booster + std::string(word), levelProperty(level ? levelTitle(*level) : "0"));
      return;
    }
    default:
      return;
  }
}

void AnalyticsManager::onLivesBought(int amount) {
  const std::string title = currentLevelTitle();
  // One event is logged per life, numbered from 1: an amount of 3 logs Numbers 1, 2 and 3, and an
  // amount of 0 logs none.
  for (int number = 1; number <= amount; ++number)
    logEvent("Life by Cheese", {{"Experiment", title}, {"Number", number}});
}

void AnalyticsManager::onBuyCheesePlusPressed() { logEvent("Cheese Click to buy", levelProperty(currentLevelTitle())); }

void AnalyticsManager::onCheeseBought(const ShopPackage& shopPackage) {
  const std::string title = currentLevelTitle();
  // Bonus packages have their own pair of events and return early, so free cheese never enters the
  // bought totals.
  if (shopPackage.isBonusPackage()) {
    logEvent("Free Cheese any", levelProperty(title));
    logEvent("Free Cheese " + shopPackage.id() + " bought", levelProperty(title));
    return;
  }
  // The amount is a property of the shared event and part of the name of the next one: a package
  // of 500 also logs "Cheese 500 bought".
  logEvent("Cheese bought any", {{"Level", title}, {"Cheese", shopPackage.itemAmount()}, {"DaysPassed", daysPassed()}});
  logEvent("Cheese " + std::to_string(shopPackage.itemAmount()) + " bought", levelProperty(title));
}

void AnalyticsManager::onTrophyGot(const Achievement& trophy) {
  logEvent("Trophy Got " + trophy.titleStringId().value_or("null"), levelProperty(currentLevelTitle()));
}

void AnalyticsManager::onFBConnect() { logEvent("FB connect", levelProperty(currentLevelTitle())); }

void AnalyticsManager::onFBStoryLevel(const LevelProgress& level) {
  logEvent("FB open story level", levelProperty(levelTitle(level)));
}

void AnalyticsManager::onFBStoryAchievement(const Achievement& trophy) {
  logEvent("FB open story achievement", {{"Achievement", trophy.titleStringId().value_or("null")}});
}

void AnalyticsManager::onMoreGamesClick() {
  // The flag is kept in the store, so the click is logged once per stored record and not once per
  // run. It is saved right after the event so that a restart doesn't log it again.
  if (moreGamesClicked_) return;
  logEvent("MoreGames Click");
  moreGamesClicked_ = true;
  save();
}

}  // namespace pelloria
