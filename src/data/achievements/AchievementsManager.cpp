// The trophies: file, checks, rewards, stored form and popups.
#include "data/achievements/AchievementsManager.h"

#include <algorithm>
#include <stdexcept>

#include "data/DataTypes.h"
#include "data/JsonFields.h"
#include "data/achievements/AbstractLevelAchievement.h"
#include "data/achievements/AbstractUpgradeFullAchievement.h"
#include "data/achievements/AchievementType.h"
#include "data/achievements/AchievementsLinks.h"
#include "data/achievements/BallsDroppedAchievement.h"
#include "data/achievements/ExperimentsKeysAchievement.h"
#include "data/achievements/GreenBallsThinkingPoppedAchievement.h"
#include "data/achievements/KeysAmountAchievement.h"
#include "data/achievements/LevelBoosterAchievement.h"
#include "data/achievements/LevelStarsAchievement.h"
#include "data/achievements/ScoresAchievement.h"
#include "data/achievements/ShotsWhileComboAchievement.h"
#include "data/achievements/UpgradePsychoAchievement.h"
#include "data/achievements/UpgradeRunnerAchievement.h"
#include "data/achievements/UpgradeVozuvAchievement.h"
#include "data/achievements/UpgradeWiseAchievement.h"
#include "data/messages/MailMessage.h"
#include "data/messages/MessageItemTypes.h"
#include "data/user/ProfileManager.h"
#include "data/user/RecordLinks.h"
#include "data/user/User.h"
#include "platform/anim/Tweener.h"
#include "platform/core/Trace.h"
#include "tarnquill/events/CallbackEventDispatcher.h"

namespace pelloria {
namespace {

using nlohmann::json;
using F = JsonFields;

// The kind of trophy that each type is checked by; other types are won by events or not at all.
std::unique_ptr<Achievement> createAchievement(int type, int stage) {
  switch (type) {
    case AchievementType::TYPE_SCORES:
      return std::make_unique<ScoresAchievement>(type, stage);
    case AchievementType::TYPE_LEVEL_STARS:
      return std::make_unique<LevelStarsAchievement>(type, stage);
    case AchievementType::TYPE_KEYS_AMOUNT:
      return std::make_unique<KeysAmountAchievement>(type, stage);
    case AchievementType::TYPE_COMBO5:
      return std::make_unique<ShotsWhileComboAchievement>(type, stage);
    case AchievementType::TYPE_RUNNER_BALLS:
      return std::make_unique<GreenBallsThinkingPoppedAchievement>(type, stage);
    case AchievementType::TYPE_UPGRADE_VOZUV:
      return std::make_unique<UpgradeVozuvAchievement>(type, stage);
    case AchievementType::TYPE_UPGRADE_RUNNER:
      return std::make_unique<UpgradeRunnerAchievement>(type, stage);
    case AchievementType::TYPE_UPGRADE_PSYCHO:
      return std::make_unique<UpgradePsychoAchievement>(type, stage);
    case AchievementType::TYPE_UPGRADE_WISE:
      return std::make_unique<UpgradeWiseAchievement>(type, stage);
    case AchievementType::TYPE_EXPERIMENT_ALL_KEYS:
      return std::make_unique<ExperimentsKeysAchievement>(type, stage);
    case AchievementType::TYPE_USE_LEVEL_BOOSTER:
      return std::make_unique<LevelBoosterAchievement>(type, stage);
    case AchievementType::TYPE_DROP_BALLS:
      return std::make_unique<BallsDroppedAchievement>(type, stage);
    default:
      // The plain class's checkForWin is false, so the checks pass over these; they are won
      // through activateAchievement or setAchievementWon. A type without a constant lands here too
      // and is kept.
      return std::make_unique<Achievement>(type, stage);
  }
}

// The record asks for the trophies through this link; the manager is made on its first use.
class TrophiesRecordLink final : public RecordTrophies {
 public:
  std::vector<int> encodeAchievements() override { return AchievementsManager::instance().encodeAchievements(); }
  void decodeAchievements(const json& ids) override { AchievementsManager::instance().decodeAchievements(ids); }
  bool isAchievementWon(int type) override { return AchievementsManager::instance().isAchievementWon(type); }
  void setAchievementWon(int type) override { AchievementsManager::instance().setAchievementWon(type); }
  void onLivesBought(int lives) override { AchievementsManager::instance().onLivesBought(lives); }
  void onGiftSent(const MailMessage& message) override { AchievementsManager::instance().onGiftSent(message); }
  void checkForNewUpgradesAchievements() override { AchievementsManager::instance().checkForNewUpgradesAchievements(); }
};

// Holds no state and looks the manager up on each call, so it stays usable after the manager has
// been reset.
TrophiesRecordLink gRecordLink;

void saveWithSync() {
  if (User* user = ProfileManager::currentUser) user->saveProfile(true);
}

}  // namespace

// The constructor's result is kept in owned_ but answered through Service::instance, which must
// therefore be set by the time the constructor has finished.
AchievementsManager& AchievementsManager::instance() {
  if (!Service::instance) owned_.reset(new AchievementsManager());
  return *Service::instance;
}

// Destroys the trophies along with the manager, so any Achievement pointer handed out earlier must
// no longer be used.
void AchievementsManager::reset() {
  owned_.reset();
  clearStatistics();
}

void AchievementsManager::linkToRecord() { RecordLinks::setTrophies(&gRecordLink); }

AchievementsManager::AchievementsManager() { load(); }

AchievementsManager::~AchievementsManager() = default;

// A missing or malformed file leaves the list empty and the manager still works: lookups find
// nothing and checks award nothing.
void AchievementsManager::load() {
  json data;
  try {
    data = DataTypes::createObjectFromEmbeddedClass(FILE_NAME);
  } catch (const DataFileError& e) {
    platform::trace("no trophies: {}", e.what());
    return;
  }
  if (!data.is_array()) {
    platform::trace("no trophies: {} is not a list of records", FILE_NAME);
    return;
  }
  for (size_t i = 0; i < data.size(); ++i) {
    try {
      const json& record = data[i];
      // Needed because the field readers treat a non-object as a record with no keys, which would
      // otherwise become a trophy of type 0, stage 0 and amount 0.
      if (!record.is_object()) throw std::invalid_argument("not a record");
      auto trophy = createAchievement(F::ruleInt(record, "id"), F::ruleInt(record, "stage"));
      trophy->setAmount(F::ruleInt(record, "amount"));
      trophy->setReward(F::ruleInt(record, "reward"));
      trophy->setDescriptionStringId(F::ruleText(record, "descriptionString"));
      trophy->setTitleStringId(F::ruleText(record, "titleString"));
      trophy->setHideInScreen(F::ruleBool(record, "hideInScreen"));
      // Added only once every field has been read, so one mistyped field drops the whole record
      // and never leaves a half-filled trophy. Absent fields are accepted as 0, false or none.
      achievements_.push_back(std::move(trophy));
    } catch (const std::invalid_argument& e) {
      platform::trace("{} record {} skipped: {}", FILE_NAME, i, e.what());
    }
  }
}

// The id combines type and stage: type 3, stage 2 is 3 × 5 + 2 = 17. If two records share an id,
// the one earlier in the file is found.
Achievement* AchievementsManager::getAchievementById(int id) const {
  for (const auto& trophy : achievements_) {
    if (trophy->id() == id) return trophy.get();
  }
  return nullptr;
}

// Finds the first record of the type in file order, whatever its stage; the event trophies and the
// isAchievementWon and setAchievementWon flags all act on that one record.
Achievement* AchievementsManager::getAchievementByType(int type) const {
  for (const auto& trophy : achievements_) {
    if (trophy->type() == type) return trophy.get();
  }
  return nullptr;
}

std::vector<int> AchievementsManager::encodeAchievements() const {
  std::vector<int> ids;
  for (const auto& trophy : achievements_) {
    if (trophy->won()) ids.push_back(trophy->id());
  }
  return ids;
}

void AchievementsManager::decodeAchievements(const json& data) {
  // Clearing first makes the stored list replace the current state instead of adding to it, so
  // anything that is not a list leaves no trophy won. Ids that match no trophy are ignored, and no
  // reward is paid for what is restored.
  for (const auto& trophy : achievements_) trophy->setWon(false);
  if (!data.is_array()) return;
  for (const auto& value : data) {
    const auto id = F::asInt(value);
    if (Achievement* trophy = id ? getAchievementById(*id) : nullptr) trophy->setWon(true);
  }
}

// Does not look at won() itself: callers must test it first, or the reward is paid again. Saving
// is left to them as well. Without a current user the trophy is still marked won, but no cheese is
// added.
void AchievementsManager::award(Achievement& trophy) {
  trophy.setWon(true);
  if (User* user = ProfileManager::currentUser) user->setCheesePurchased(user->cheesePurchased() + trophy.reward());
}

// Awards every trophy whose condition now holds and returns them in file order without showing
// them; the list suits showAchievementsWon. The pointers still belong to the manager.
std::vector<Achievement*> AchievementsManager::checkForNewAchievements(const LevelProgress& level) {
  std::vector<Achievement*> result;
  for (const auto& trophy : achievements_) {
    // The level must be in place before checkForWin reads it. The trophy keeps this pointer after
    // the call, until the next check replaces it.
    if (auto* levelTrophy = dynamic_cast<AbstractLevelAchievement*>(trophy.get()))
      levelTrophy->setLevelProgress(&level);
    if (trophy->won() || !trophy->checkForWin()) continue;
    award(*trophy);
    AchievementsLinks::analytics().onTrophyGot(*trophy);
    result.push_back(trophy.get());
  }
  // One save after the loop covers all the awards of this check.
  if (!result.empty()) saveWithSync();
  return result;
}

// Awards at most one trophy per call and shows it at once; a second one that is due waits for the
// next call.
void AchievementsManager::checkForNewUpgradesAchievements() {
  for (const auto& trophy : achievements_) {
    auto* upgradeTrophy = dynamic_cast<AbstractUpgradeFullAchievement*>(trophy.get());
    if (!upgradeTrophy || upgradeTrophy->won() || !upgradeTrophy->checkForWin()) continue;
    award(*upgradeTrophy);
    saveWithSync();
    AchievementsLinks::analytics().onTrophyGot(*upgradeTrophy);
    showAchievementWon(*upgradeTrophy);
    return;
  }
}

// The event itself is the condition, so checkForWin is not asked. A trophy already won stops here,
// which keeps a repeated event from paying twice.
void AchievementsManager::activateAchievement(int type) {
  Achievement* trophy = getAchievementByType(type);
  if (!trophy || trophy->won()) return;
  award(*trophy);
  saveWithSync();
  showAchievementWon(*trophy);
}

void AchievementsManager::onGiftSent(const MailMessage& message) {
  if (!message.isGift()) return;
  switch (message.itemType()) {
    case MessageItemTypes::LIFE_ITEM:
      activateAchievement(AchievementType::TYPE_SEND_LIFE);
      break;
    case MessageItemTypes::KEY_ITEM:
      activateAchievement(AchievementType::TYPE_SEND_UNLOCK);
      break;
    default:
      break;
  }
}

void AchievementsManager::onLivesBought(int lives) {
  const User* user = ProfileManager::currentUser;
  // Only a purchase of exactly the maximum counts: with maxLives() at 5, buying 5 wins the trophy,
  // while buying 4 does not.
  if (user && lives == user->maxLives()) activateAchievement(AchievementType::TYPE_RENEW_LIVES);
}

bool AchievementsManager::isAchievementWon(int type) const {
  const Achievement* trophy = getAchievementByType(type);
  return trophy && trophy->won();
}

void AchievementsManager::setAchievementWon(int type) {
  // Sets the flag alone: no reward, no save and no popup, unlike activateAchievement.
  if (Achievement* trophy = getAchievementByType(type)) trophy->setWon(true);
}

// Shows the trophies one after another, then runs the callback; an empty list runs it straight
// away. A new call replaces both the queue and the callback of a run still in progress, and the
// replaced callback is not run.
void AchievementsManager::showAchievementsWon(std::vector<Achievement*> list, std::function<void()> callback) {
  queue_ = std::move(list);
  queueCallback_ = std::move(callback);
  showNextAchievement();
}

void AchievementsManager::showNextAchievement() {
  // Trophies that cannot be shown are passed over rather than holding up the callback.
  while (!queue_.empty()) {
    Achievement* next = queue_.front();
    // Taken off before it is shown, because the popup's hidden event leads back here and must find
    // the next trophy in front.
    queue_.erase(queue_.begin());
    if (!next) continue;
    // Asked here first because showAchievementWon returns nothing: without a popup no hidden event
    // would come, and the rest of the queue and the callback would wait for it.
    if (AchievementsLinks::screens().trophyWonPopup()) {
      showAchievementWon(*next);
      return;
    }
    platform::trace("no trophy popup to show {}", next->titleStringId().value_or("a trophy"));
  }
  // Moved out and cleared before the call, so the callback may itself start a new
  // showAchievementsWon without its fresh callback being wiped afterwards. A moved-from function
  // has no specified content, hence the explicit null.
  auto callback = std::move(queueCallback_);
  queueCallback_ = nullptr;
  if (callback) callback();
}

// Serves both the queue and single awards. After a single award the hidden event still calls
// showNextAchievement, which does nothing when no queue or callback is waiting.
void AchievementsManager::showAchievementWon(Achievement& trophy) {
  AchievementsScreens& screens = AchievementsLinks::screens();
  tarnquill::CallbackEventDispatcher* popup = screens.trophyWonPopup();
  if (!popup) {
    platform::trace("no trophy popup to show {}", trophy.titleStringId().value_or("a trophy"));
    return;
  }
  // Listens before the popup is shown, so that its hidden event cannot be missed.
  popup->addEventListener(
      EVENT_HIDDEN_POST_LOGIC, popupListener(), [this](const tarnquill::EventArgs& args) { onTrophyPopupHidden(args); },
      lifeToken());
  screens.showTrophyWonPopup(trophy);
}

// Adding and removing must use the same id, so both take it from here.
tarnquill::ListenerId AchievementsManager::popupListener() const { return {this, "onTrophyPopupHidden"}; }

void AchievementsManager::onTrophyPopupHidden(const tarnquill::EventArgs& args) {
  if (auto* popup = args.dispatcher()) {
    // Each showing adds the listener anew, so it is removed once the popup has hidden.
    popup->removeEventListener(EVENT_HIDDEN_POST_LOGIC, popupListener());
  }
  // The next popup waits for the delay instead of opening inside the hidden event of this one.
  platform::Tweener::delayedCall(NEXT_POPUP_DELAY, this, &AchievementsManager::showNextAchievement);
}

// Back to the starting values; the three counts keep maxima, so without this an earlier high
// figure would carry over.
void AchievementsManager::clearStatistics() {
  levelBoosterUsed = nullptr;
  droppedBallsInTime = 0;
  greenBallsPoppedRunnerThinkingAbout = 0;
  shotsWhileMaxCombo = 0;
}

void AchievementsManager::onThinkBallsPopped(int colour, int count) {
  if (colour != GREEN_COLOR) return;
  // Keeps the largest single count, not a sum: calls with 3, 5 and 4 leave 5. The dropped balls
  // and combo shots below are kept in the same way.
  greenBallsPoppedRunnerThinkingAbout = std::max(greenBallsPoppedRunnerThinkingAbout, count);
}

void AchievementsManager::onBallsDropped(int count) { droppedBallsInTime = std::max(droppedBallsInTime, count); }

void AchievementsManager::onShotsInCombo(int count) { shotsWhileMaxCombo = std::max(shotsWhileMaxCombo, count); }

}  // namespace pelloria
