// The player's record.
#include "data/user/User.h"

#include <algorithm>
#include <cassert>
#include <climits>

#include "data/DataTypes.h"
#include "data/JsonFields.h"
#include "data/boosters/Booster.h"
#include "data/boosters/BoosterForLevel.h"
#include "data/boosters/BoosterType.h"
#include "data/hamster/HamsterDizeviruvizo.h"
#include "data/hamster/HamsterPsycho.h"
#include "data/hamster/HamsterRunner.h"
#include "data/hamster/HamsterVozuv.h"
#include "data/lives/LifeUpgradeType.h"
#include "data/messages/MailMessage.h"
#include "data/messages/MessageItemTypes.h"
#include "data/messages/MessagesManager.h"
#include "data/shop/ShopPackage.h"
#include "data/user/ProfileManager.h"
#include "data/user/RecordLinks.h"
#include "platform/core/Trace.h"
#include "platform/store/LocalStore.h"
#include "platform/time/Clock.h"

namespace pelloria {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

const DataTypes* registry() { return DataTypes::instance; }

// Free cheese offers and the trophy types that remember them.
const std::map<std::string, int, std::less<>> kFreeCheeseTrophies{
    {"cheeseYoutube", 20}, {"cheeseTwitter", 21}, {"cheeseFacebook", 22}, {"cheesePresent", 23}};

std::unique_ptr<Hamster> makeHamster(const HamsterType* type, User* user) {
  switch (type->type()) {
    case HamsterType::VOZUV:
      return std::make_unique<HamsterVozuv>(type, user);
    case HamsterType::RUNNER:
      return std::make_unique<HamsterRunner>(type, user);
    case HamsterType::PSYCHO:
      return std::make_unique<HamsterPsycho>(type, user);
    case HamsterType::DIZEVIRUVIZO:
      return std::make_unique<HamsterDizeviruvizo>(type, user);
    default:
      return std::make_unique<Hamster>(type, user);
  }
}

}  // namespace

// ---- Server-corrected clock -------------------------------------------------------------

void User::setServerTime(int64_t serverTime) {
  serverTime_ = serverTime;
  serverTimeDifferenceMillis_ = platform::Clock::wallMillis() - serverTime;
}

int64_t User::calcCurrentServerTime() { return platform::Clock::wallMillis() - serverTimeDifferenceMillis_; }

void User::resetServerTime() {
  serverTime_.reset();
  serverTimeDifferenceMillis_ = 0;
}

// ---- Construction -----------------------------------------------------------------------

User::User(int profileIndex) : Friend(nullptr), profileIndex_(profileIndex) {
  lifeChangedTime_ = platform::Clock::wallMillis();
  const DataTypes* rules = registry();
  assert(rules && "the game rules come before the player's record");
  if (rules) {
    for (const auto& type : rules->hamsterTypes()) hamsters_.push_back(makeHamster(type.get(), this));
    for (const auto& type : rules->experimentTypes()) {
      auto progress = std::make_unique<ExperimentProgress>(type.get());
      if (!type->isFake()) progress->createEmptyLevelProgress();
      experimentProgress_.push_back(std::move(progress));
    }
  } else {
    platform::trace("player record made without game rules");
  }
  if (!experimentProgress_.empty() && !experimentProgress_.front()->unlocked()) {
    experimentProgress_.front()->unlock();
    experimentProgress_.front()->setJustUnlocked(false);
  }
  updateCurrentLevel();
  updateUserParams();
  inited_ = true;
}

User::~User() = default;

// ---- Cheese -----------------------------------------------------------------------------

void User::setCheesePurchased(int v) {
  if (v == cheesePurchased_) return;
  cheesePurchased_ = v;
  dispatchEvent(EVENT_CHEESE_CHANGED);
}

void User::addCheeseEarned(int amount) {
  cheeseEarned_ += amount;
  if (amount == 0) return;
  RecordLinks::logs().cheeseEarned(amount);
  dispatchEvent(EVENT_CHEESE_CHANGED);
}

int User::spentWithinBalance(int earned, int purchased, int spent, std::string_view source) {
  const int64_t held = int64_t{earned} + purchased;
  if (spent <= held) return spent;
  platform::trace("{}: {} cheese spent of {} earned and bought; the balance is 0", source, spent, held);
  return static_cast<int>(held);
}

void User::removeCheese(int amount) {
  cheeseSpent_ += amount;
  if (amount != 0) dispatchEvent(EVENT_CHEESE_CHANGED);
}

// ---- Lives ------------------------------------------------------------------------------

int User::lives() {
  updateLives();
  return lives_;
}

void User::setLives(int value) {
  value = std::min(value, maxLives());
  if (value == lives_) return;
  lives_ = value;
  dispatchEvent(EVENT_LIVES_CHANGED);
}

void User::updateLives() {
  if (lives_ >= maxLives()) return;
  const int64_t elapsed = calcCurrentServerTime() - lifeChangedTime_;
  if (elapsed < newLifeTime_) return;
  const int64_t due = elapsed / newLifeTime_;
  const int n = static_cast<int>(std::min<int64_t>(maxLives() - lives_, due));
  if (n <= 0) return;
  // The part of a period already run carries over.
  lifeChangedTime_ += n * newLifeTime_;
  setLives(lives_ + n);
  RecordLinks::logs().livesRefilledByTimer(n, lifeChangedTime_);
  storeProfile();
}

int64_t User::nextLifeTime() {
  if (lives_ >= maxLives()) return 0;
  int64_t elapsed = calcCurrentServerTime() - lifeChangedTime_;
  if (elapsed >= newLifeTime_) {
    updateLives();
    if (lives_ >= maxLives()) return 0;
    elapsed = calcCurrentServerTime() - lifeChangedTime_;
  }
  // After the clock moved back this is above one period, and stays so.
  return newLifeTime_ - elapsed;
}

void User::resetLifeTimer() { lifeChangedTime_ = calcCurrentServerTime(); }

void User::removeLife() {
  if (lives_ <= 0) return;
  if (isFullLives()) resetLifeTimer();
  setLives(std::max(0, lives_ - 1));
  RecordLinks::logs().lifeLost();
  saveProfile(true);
}

void User::addLife() {
  if (isFullLives()) return;
  setLives(lives_ + 1);
  RecordLinks::logs().lifeReturned();
  saveProfile(true);
}

bool User::hasLifeUpgrade(const LifeUpgradeType* upgrade) const {
  if (!upgrade) return false;
  return std::any_of(lifeUpgrades_.begin(), lifeUpgrades_.end(),
                     [upgrade](const LifeUpgradeType* held) { return held->id() == upgrade->id(); });
}

const LifeUpgradeType* User::nextLifeUpgrade() const {
  const DataTypes* rules = registry();
  if (!rules) return nullptr;
  if (lifeUpgrades_.empty()) return rules->getLifeUpgradeType(0);
  return rules->getLifeUpgradeType(lifeUpgrades_.back()->upgradeLevel() + 1);
}

bool User::buyLifeUpgrade(const LifeUpgradeType* upgrade) {
  if (!upgrade) return false;
  // A second tap, or a step out of order, charges nothing.
  if (hasLifeUpgrade(upgrade)) return false;
  if (upgrade->dependency() && !hasLifeUpgrade(upgrade->dependency())) return false;
  if (upgrade->cost() > cheeseAmount()) return false;
  lifeUpgrades_.push_back(upgrade);
  setLives(maxLives());
  resetLifeTimer();
  updateLives();
  removeCheese(upgrade->cost());
  RecordLinks::logs().livesBought(1, 0);
  RecordLinks::logs().lifeUpgradeBought(*upgrade);
  saveProfile(true);
  return true;
}

int User::getLivesFullRefillCost() {
  updateLives();
  return (maxLives() - lives_) * buyLiveCost;
}

bool User::refillLives() {
  // Lives already due by time are not paid for.
  updateLives();
  const int amount = maxLives() - lives_;
  const int price = amount * buyLiveCost;
  if (price > cheeseAmount()) return false;
  setLives(lives_ + amount);
  removeCheese(price);
  RecordLinks::logs().livesBought(amount, price);
  saveProfile(true);
  RecordLinks::trophies().onLivesBought(amount);
  return true;
}

// ---- Boosters ---------------------------------------------------------------------------

void User::addBooster(const BoosterType* kind, int amount, bool selected) {
  if (!kind) return;
  if (kind->id() >= BOOSTER_LEVEL_ID_START) {
    platform::trace("booster {} is used on the spot and not kept", kind->id());
    return;
  }
  boosters_[kind->id()] += amount;
  if (selected) setBoosterSelected(kind, true, false);
}

int User::getBoosterAmount(const BoosterType* kind) const {
  if (!kind) return 0;
  auto it = boosters_.find(kind->id());
  return it == boosters_.end() ? 0 : it->second;
}

bool User::removeBooster(const BoosterType* kind) {
  if (!kind) return false;
  auto it = boosters_.find(kind->id());
  const int count = it == boosters_.end() ? 0 : it->second;
  if (count >= 1) RecordLinks::logs().boosterUsed(kind->id(), 1);
  if (count > 1) {
    --it->second;
    return true;
  }
  if (count == 1) {
    boosters_.erase(it);
    return true;
  }
  return false;
}

int User::getBoosterPrice(const BoosterType& kind, int rate) const {
  rate = std::max(1, rate);
  if (rate > 1 && RecordLinks::social().platformId() != PLATFORM_VK) return Booster::getFBCostByTry(rate - 1);
  return kind.cost() * rate;
}

bool User::buyBooster(const BoosterType* kind, bool store, int rate) {
  if (!kind) return false;
  if (kind->id() >= BOOSTER_LEVEL_ID_START) store = false;
  const int price = getBoosterPrice(*kind, rate);
  if (cheeseAmount() < price) return false;
  if (store) {
    addBooster(kind, kind->packAmount());
    RecordLinks::logs().boosterBought(*kind, 1);
  } else {
    RecordLinks::logs().cheeseSpent(price);
  }
  removeCheese(price);
  saveProfile(true);
  return true;
}

void User::setBoosterSelected(const BoosterType* kind, bool selected, bool save) {
  if (!kind || isBoosterSelected(kind) == selected) return;
  if (selected) {
    selectedBoosters_.push_back(kind);
  } else {
    selectedBoosters_.erase(std::remove_if(selectedBoosters_.begin(), selectedBoosters_.end(),
                                           [kind](const BoosterType* b) { return b->id() == kind->id(); }),
                            selectedBoosters_.end());
  }
  if (save) saveProfile(false);
}

bool User::isBoosterSelected(const BoosterType* kind) const {
  if (!kind) return false;
  return std::any_of(selectedBoosters_.begin(), selectedBoosters_.end(),
                     [kind](const BoosterType* b) { return b->id() == kind->id(); });
}

bool User::setBoosterLevelAmount(int id, int amount) {
  std::shared_ptr<LevelBoosterAmount> pair;
  auto it = boostersForLevels_.find(id);
  if (it == boostersForLevels_.end()) {
    if (amount <= 0) return false;
    auto booster = BoosterForLevel::create(id);
    if (!booster) {
      platform::trace("booster for a level {} names nothing; skipped", id);
      return false;
    }
    pair = std::make_shared<LevelBoosterAmount>(std::move(booster), amount);
    boostersForLevels_.emplace(id, pair);
  } else {
    pair = it->second;
    if (pair->amount == amount) return true;
    pair->amount = amount;
    if (amount <= 0) boostersForLevels_.erase(it);
  }
  const auto& booster = pair->object();
  if (LevelProgress* level = getLevelProgress(booster->experiment(), booster->level())) {
    level->onBoosterAmountUpdated(pair);
  }
  return true;
}

bool User::addBoosterLevel(int id, int amount) {
  auto it = boostersForLevels_.find(id);
  const int current = it == boostersForLevels_.end() ? 0 : it->second->amount;
  return setBoosterLevelAmount(id, current + amount);
}

void User::removeBoosterLevel(int id, int amount) {
  // Nothing was held: nothing used, nothing logged.
  if (boostersForLevels_.find(id) == boostersForLevels_.end()) return;
  addBoosterLevel(id, -amount);
  RecordLinks::logs().boosterUsed(id, amount);
}

// ---- Other purchases --------------------------------------------------------------------

bool User::buyUpgrade(Upgrade& upgrade) {
  const UpgradeType* type = upgrade.upgradeType();
  if (!type) return false;
  // A second tap charges nothing; nor does an upgrade whose dependency is not owned.
  if (upgrade.isBought()) return false;
  if (const UpgradeType* dependency = type->dependency()) {
    const Upgrade* needed = getUpgrade(dependency->hamster(), dependency->branch(), dependency->upgradeLevel());
    if (!needed || !needed->isBought()) return false;
  }
  const int cost = type->cost();
  if (cheeseAmount() < cost) return false;
  upgrade.setIsBought(true);
  removeCheese(cost);
  RecordLinks::logs().upgradeBought(*type);
  RecordLinks::analytics().onUpgradeBought(*type);
  return true;
}

void User::buyExperimentUnlock(ExperimentProgress& experiment) {
  // A second tap on an open experiment charges nothing.
  if (experiment.unlocked()) return;
  const int cost = experiment.unlockCost();
  if (cost > cheeseAmount()) return;
  experiment.unlockByCheese(cost);
  removeCheese(cost);
  saveProfile(true);
}

const std::map<std::string, int, std::less<>>& User::freeCheesePackageIdToAchievementType() {
  return kFreeCheeseTrophies;
}

bool User::hasBonusCheeseGot(std::string_view productId) const {
  const auto& types = freeCheesePackageIdToAchievementType();
  auto it = types.find(productId);
  return it != types.end() && RecordLinks::trophies().isAchievementWon(it->second);
}

void User::getFreeCheese(const ShopPackage& shopPackage) {
  const auto& types = freeCheesePackageIdToAchievementType();
  auto it = types.find(shopPackage.id());
  if (it == types.end()) {
    platform::trace("{} is no free-cheese offer", shopPackage.id());
    return;
  }
  if (hasBonusCheeseGot(shopPackage.id())) return;
  RecordLinks::trophies().setAchievementWon(it->second);
  setCheesePurchased(cheesePurchased_ + shopPackage.itemAmount());
  saveProfile(true);
}

// ---- Progress ---------------------------------------------------------------------------

ExperimentProgress* User::getExperimentProgress(int experiment) const {
  if (experiment < 0 || experiment >= static_cast<int>(experimentProgress_.size())) return nullptr;
  return experimentProgress_[static_cast<size_t>(experiment)].get();
}

int User::keys() const {
  int sum = 0;
  for (const auto& e : experimentProgress_) sum += e->keys();
  return sum;
}

void User::updateUserParams() {
  int stars = 0;
  for (const auto& e : experimentProgress_) stars += e->stars();
  starsTotal_ = stars;
  for (const auto& e : experimentProgress_) e->updateLevelStates();
}

LevelProgress* User::getLevelProgress(int experiment, int level) const {
  const ExperimentProgress* e = getExperimentProgress(experiment);
  return e ? e->getLevelProgress(level) : nullptr;
}

const std::vector<std::unique_ptr<LevelProgress>>* User::getLevelsProgress(const ExperimentProgress* experiment) const {
  return experiment ? &experiment->levelProgresses() : nullptr;
}

LevelProgress* User::getNextLevel(const LevelProgress* level) const {
  if (!level) return nullptr;
  return getLevelProgress(level->experiment(), level->levelNumber() + 1);
}

int User::getHighScoresForLevel(int experiment, int level) const {
  const LevelProgress* progress = getLevelProgress(experiment, level);
  return progress ? progress->scores() : -1;
}

bool User::isLevelPassed(int experiment, int level) const {
  const LevelProgress* progress = getLevelProgress(experiment, level);
  return progress && progress->scores() > 0;
}

// ---- Position ---------------------------------------------------------------------------

ExperimentProgress* User::getLastUnlockedExperiment() const {
  ExperimentProgress* last = nullptr;
  for (const auto& e : experimentProgress_) {
    // A locked experiment after one whose levels are all passed: the player is at its safe.
    if (e->unlocked() || (last && last->isAllLevelsPassed())) {
      last = e.get();
      continue;
    }
    break;
  }
  return last;
}

LevelProgress* User::getLastUnlockedLevel() const {
  const ExperimentProgress* experiment = getLastUnlockedExperiment();
  if (!experiment || experiment->isFake()) return nullptr;
  return experiment->getLastUnlockedLevelProgress();
}

void User::updateCurrentLevel() {
  currentExperiment_ = getLastUnlockedExperiment();
  currentLevel_ = getLastUnlockedLevel();
  if (currentLevel_) {
    currentExperimentNumber_ = currentLevel_->experiment();
    currentLevelNumber_ = currentLevel_->levelNumber();
  } else {
    currentLevelNumber_ = SAFE_LEVEL;
    currentExperimentNumber_ = currentExperiment_ ? currentExperiment_->type() : SAFE_LEVEL;
  }
  updateHamsterUnlocked();
}

bool User::isCurrentLevel(int experiment, int level) const {
  return currentExperimentNumber_ == experiment && currentLevelNumber_ == level;
}

bool User::isLevelPlayed(int experiment, int level) const {
  if (experiment < currentExperimentNumber_) return true;
  if (experiment != currentExperimentNumber_) return false;
  if (currentLevelNumber_ == SAFE_LEVEL) return level == SAFE_LEVEL;
  return level <= currentLevelNumber_;
}

// ---- Hamsters and upgrades --------------------------------------------------------------

Hamster* User::getHamsterByType(int hamsterIndex) const {
  const DataTypes* rules = registry();
  const HamsterType* type = rules ? rules->getHamsterType(hamsterIndex) : nullptr;
  return type ? getHamster(type) : nullptr;
}

Hamster* User::getHamster(const HamsterType* type) const {
  if (!type) return nullptr;
  for (const auto& h : hamsters_) {
    if (h->hamsterType() == type) return h.get();
  }
  return nullptr;
}

Hamster* User::getNewHamsterUnlocked(int experiment, int level) const {
  for (const auto& h : hamsters_) {
    const HamsterType* type = h->hamsterType();
    if (!h->isBought() && type && type->unlockExperiment() == experiment && type->unlockLevel() == level) {
      return h.get();
    }
  }
  return nullptr;
}

void User::updateHamsterUnlocked() {
  for (const auto& h : hamsters_) {
    const HamsterType* type = h->hamsterType();
    if (!type) continue;
    const bool always = type->unlockExperiment() == -1 && type->unlockLevel() == -1;
    // A hamster once bought stays available.
    h->setIsUnlocked(always || h->isBought() || isLevelPlayed(type->unlockExperiment(), type->unlockLevel()));
  }
}

Upgrade* User::getUpgradeById(int id) const {
  if (id < 0 || id >= LifeUpgradeType::startId) return nullptr;
  const UpgradeType::Codes codes = UpgradeType::decodeId(id);
  Upgrade* upgrade = getUpgrade(codes.hamster, codes.branch, codes.upgrade);
  // Only the exact id names it (105 is no id of Runner's).
  if (!upgrade || !upgrade->upgradeType() || upgrade->upgradeType()->id() != id) return nullptr;
  return upgrade;
}

Upgrade* User::getUpgrade(int hamsterIndex, int branch, int level) const {
  Hamster* hamster = getHamsterByType(hamsterIndex);
  return hamster ? hamster->getUpgradeProgress(branch, level) : nullptr;
}

int User::getAvailableUpgrades() const {
  int sum = 0;
  for (const auto& h : hamsters_) sum += h->getAvailableUpgradesAmount();
  return sum;
}

// ---- Friends' tickets and mail ----------------------------------------------------------

std::optional<std::string> User::friendKey(const json& friendId) { return Friend::idText(friendId); }

void User::addTicketToExperiment(int experiment, const json& friendId) {
  ExperimentProgress* e = getExperimentProgress(experiment);
  const auto key = friendKey(friendId);
  if (e && key) e->addTicked(*key);
}

bool User::canAddKeyGift(int experiment, const json& friendId) const {
  const ExperimentProgress* e = getExperimentProgress(experiment);
  const auto key = friendKey(friendId);
  return e && key && !e->unlocked() && !e->hasTicked(*key);
}

bool User::canBeApplied(const MailMessage& message) {
  if (message.isRequest()) return true;
  switch (message.itemType()) {
    case MessageItemTypes::LIFE_ITEM:
      updateLives();
      return !isFullLives();
    case MessageItemTypes::KEY_ITEM:
      return canAddKeyGift(MessageItemTypes::decodeKeyExperiment(message.itemId()),
                           message.getFriend() ? message.getFriend()->id() : json());
    default:
      return true;
  }
}

// ---- Friends ----------------------------------------------------------------------------

std::shared_ptr<Friend> User::getFriend(const json& id) const {
  for (const auto& f : friends_) {
    if (sameId(f->id(), id)) return f;
  }
  return nullptr;
}

void User::addFriend(std::shared_ptr<Friend> friendRecord) {
  if (!friendRecord || getFriend(friendRecord->id())) return;
  friends_.push_back(std::move(friendRecord));
}

std::optional<std::vector<std::shared_ptr<Friend>>> User::getFriendsForLevel(int experiment, int level) const {
  std::vector<std::shared_ptr<Friend>> there;
  for (const auto& f : friends_) {
    if (f->isLastLevel(experiment, level)) there.push_back(f);
  }
  if (there.empty()) return std::nullopt;
  return there;
}

std::shared_ptr<Friend> User::getBetterFriendForLevel(int experiment, int level) const {
  const int own = getHighScoresForLevel(experiment, level);
  int best = INT_MAX;
  std::shared_ptr<Friend> better;
  for (const auto& f : friends_) {
    const int score = f->getHighScoresForLevel(experiment, level);
    if (score >= 0 && score > own && score < best) {
      best = score;
      better = f;
    }
  }
  return better;
}

void User::onFriendsReceived() {
  dispatchEvent(EVENT_FRIENDS_RECEIVED);
  MessagesManager::instance().load();
}

// ---- Identity and synchronisation -------------------------------------------------------

void User::setId(const json& id) {
  if (id.is_null() || sameId(id, this->id())) return;
  writeId(id);
}

void User::clearId() {
  writeId(nullptr);
  fullSyncDone_ = false;
}

void User::forgetServerRecord() {
  RecordLinks::sync().clearSharedData();
  platform::LocalStore::getLocal("network")->flush();
  RecordLinks::logs().clear();
}

void User::syncUser() {
  synced_ = false;
  std::weak_ptr<void> alive = lifeToken();
  RecordLinks::sync().fullSyncCommand([this, alive](bool isError) {
    if (alive.expired()) return;
    fullSyncDone_ = !isError;
    synced_ = true;
    dispatchEvent(EVENT_SYNCED);
  });
}

// ---- Daily gift -------------------------------------------------------------------------

bool User::checkDailyBoosterWon() {
  // The server's day and instant have not arrived yet.
  if (!fullSyncDone_) return false;
  if (!lastServerLogin_) {
    cleanDailyGiftPeriod();
    return true;
  }
  const int64_t elapsed = calcCurrentServerTime() - *lastServerLogin_;
  platform::trace("dailyGift time passed {:.1f} min", static_cast<double>(elapsed) / 60000.0);
  if (elapsed < dailyGiftPeriod) return false;
  // A missed day starts a new cycle.
  if (elapsed >= 2 * dailyGiftPeriod) cleanDailyGiftPeriod();
  return true;
}

void User::cleanDailyGiftPeriod() {
  lastServerLogin_ = serverTime_ ? *serverTime_ : platform::Clock::wallMillis();
  dailyGiftCycle_ = 0;
  platform::trace("daily gift clean");
  saveDailyGiftState();
}

void User::saveNextDailyGiftState(std::function<void()> callback) {
  const int was = dailyGiftCycle_;
  dailyGiftCycle_ = was >= dailyGiftPeriods ? 1 : was + 1;
  if (was != 0 && lastServerLogin_) *lastServerLogin_ += dailyGiftPeriod;
  platform::trace("daily gift received day {}", dailyGiftCycle_);
  saveDailyGiftState(std::move(callback));
}

void User::saveDailyGiftState(std::function<void()> callback) {
  RecordLinks::sync().saveDailyGiftCommand(lastServerLogin_, std::move(callback));
}

void User::setBoughtSale(bool v) {
  boughtSale_ = v;
  saveProfile(false);
}

// ---- Server forms -----------------------------------------------------------------------

std::vector<int> User::encodeUpgradesServer() const {
  std::vector<int> ids;
  for (const auto& h : hamsters_) {
    if (!h->isBought() || !h->upgradeType()) continue;
    ids.push_back(h->upgradeType()->id());
    for (const auto& states : h->branchProgress()) {
      for (const auto& state : states) {
        if (state && state->isBought() && state->upgradeType()) ids.push_back(state->upgradeType()->id());
      }
    }
  }
  for (const LifeUpgradeType* upgrade : lifeUpgrades_) ids.push_back(upgrade->id());
  return ids;
}

void User::decodeUpgradesServer(const json& ids) {
  if (!ids.is_array()) return;
  const DataTypes* rules = registry();
  for (const auto& value : ids) {
    const auto id = JsonFields::asInt(value);
    if (!id) continue;
    if (*id >= LifeUpgradeType::startId) {
      const LifeUpgradeType* upgrade = rules ? rules->getLifeUpgradeById(*id) : nullptr;
      if (upgrade && !hasLifeUpgrade(upgrade)) lifeUpgrades_.push_back(upgrade);
      continue;
    }
    if (Upgrade* upgrade = getUpgradeById(*id)) upgrade->setIsBought(true);
  }
}

ordered_json User::encodeBoostersServer() const {
  ordered_json list = ordered_json::array();
  for (const auto& [kind, count] : boosters_) list.push_back({{"id", kind}, {"amount", count}});
  for (const auto& [id, pair] : boostersForLevels_) list.push_back({{"id", id}, {"amount", pair->amount}});
  return list;
}

void User::decodeBoostersServer(const json& entries) {
  if (!entries.is_array()) return;
  const DataTypes* rules = registry();
  for (const auto& entry : entries) {
    if (!entry.is_object()) continue;
    const auto id = JsonFields::asInt(entry.value("id", json()));
    if (!id) continue;
    const int amount = JsonFields::readInt(entry, "amount");
    if (*id >= BOOSTER_LEVEL_ID_START) {
      setBoosterLevelAmount(*id, amount);
    } else if (rules && rules->getBoosterType(*id)) {
      boosters_[*id] = amount;
    }
  }
}

json User::encodeExperimentServer() {
  json cards = json::array();
  for (const auto& e : experimentProgress_) {
    if (!e->unlocked()) break;
    cards.push_back(e->encodeServer());
  }
  return cards;
}

bool User::decodeExperimentServer(const json& cards) {
  if (!cards.is_array()) return false;
  bool changed = false;
  for (const auto& card : cards) {
    if (!card.is_object()) continue;
    const auto id = JsonFields::asInt(card.value("id", json()));
    if (!id) continue;
    for (const auto& e : experimentProgress_) {
      if (e->type() != *id) continue;
      if (e->decodeServer(card)) changed = true;
      break;
    }
  }
  return changed;
}

void User::clear() {
  for (const auto& e : experimentProgress_) e->clear();
  boosters_.clear();
  auto gifted = std::move(boostersForLevels_);
  boostersForLevels_.clear();
  for (const auto& [id, pair] : gifted) {
    pair->amount = 0;
    const auto& booster = pair->object();
    if (LevelProgress* level = getLevelProgress(booster->experiment(), booster->level())) {
      level->onBoosterAmountUpdated(pair);
    }
  }
  for (const auto& h : hamsters_) h->clear();
}

// ---- Local profile ----------------------------------------------------------------------

void User::saveProfile(bool updateServer) {
  if (ProfileManager::instance) {
    ProfileManager::instance->saveUser(*this, updateServer);
  } else {
    countChange();
    platform::trace("no profile manager: the record is not saved");
  }
}

void User::storeProfile() {
  if (ProfileManager::instance) {
    ProfileManager::instance->storeUser(*this);
  } else {
    platform::trace("no profile manager: the record is not saved");
  }
}

ordered_json User::encodeProfile() {
  updateUserParams();
  ordered_json profile = ordered_json::object();
  profile["id"] = ordered_json(id());
  profile["platformId"] = RecordLinks::social().platformId();
  profile["starsSpent"] = starsSpent_;
  profile["starsTotal"] = starsTotal_;
  profile["cheese"] = cheeseEarned_;
  profile["cheeseSpent"] = cheeseSpent_;
  profile["cheesePurchased"] = cheesePurchased_;
  profile["lives"] = lives_;
  profile["livesChangedTime"] = lifeChangedTime_;

  ordered_json hamsters = ordered_json::array();
  for (const auto& h : hamsters_) {
    ordered_json branches = ordered_json::array();
    for (const auto& states : h->branchProgress()) {
      ordered_json levels = ordered_json::array();
      for (const auto& state : states) {
        levels.push_back({{"bought", state && state->isBought()}, {"unlocked", state && state->isUnlocked()}});
      }
      branches.push_back(std::move(levels));
    }
    hamsters.push_back({{"type", h->hamsterType() ? h->hamsterType()->type() : -1},
                        {"bought", h->isBought()},
                        {"unlocked", h->isUnlocked()},
                        {"branches", std::move(branches)}});
  }
  profile["hamsters"] = std::move(hamsters);

  ordered_json lifeUpgrades = ordered_json::array();
  for (const LifeUpgradeType* upgrade : lifeUpgrades_) lifeUpgrades.push_back(upgrade->id());
  profile["lifeUpgrades"] = std::move(lifeUpgrades);

  ordered_json experiments = ordered_json::array();
  for (const auto& e : experimentProgress_) experiments.push_back(ordered_json(e->encode()));
  profile["experiments"] = std::move(experiments);

  ordered_json boosters = ordered_json::array();
  for (const auto& [kind, count] : boosters_) boosters.push_back({{"type", kind}, {"amount", count}});
  for (const auto& [id, pair] : boostersForLevels_) boosters.push_back({{"type", id}, {"amount", pair->amount}});
  profile["boosters"] = std::move(boosters);

  ordered_json selected = ordered_json::array();
  for (const BoosterType* kind : selectedBoosters_) selected.push_back({{"type", kind->id()}});
  profile["selectedBoosters"] = std::move(selected);

  profile["achievements"] = RecordLinks::trophies().encodeAchievements();
  profile["rated"] = rated_;
  profile["boughtSale"] = boughtSale_;
  if (RecordLinks::ads().adDisabled()) profile["adDisabled"] = true;
  return profile;
}

bool User::decodeProfile(const json& profile) {
  if (!profile.is_object()) {
    platform::trace("stored profile is not a record; ignored");
    return false;
  }
  // Owner test: a profile without an account, a record without one yet, or the same account
  // on the same platform.
  auto storedId = profile.find("id");
  bool own = false;
  if (storedId != profile.end()) {
    const json storedPlatform = profile.value("platformId", json(0));
    own = storedId->is_null() || id().is_null() ||
          (sameId(*storedId, id()) && sameId(storedPlatform, json(RecordLinks::social().platformId())));
  }
  if (!own) {
    platform::trace("Locale save is for another user");
    forgetServerRecord();
    RecordLinks::tutorials().clear();
    return false;
  }

  const DataTypes* rules = registry();
  // Counts are held to 0 or more, as a server record's are.
  starsSpent_ = JsonFields::readCount(profile, "starsSpent", starsSpent_);
  starsTotal_ = JsonFields::readCount(profile, "starsTotal", starsTotal_);
  cheeseEarned_ = JsonFields::readCount(profile, "cheese", cheeseEarned_);
  cheeseSpent_ = JsonFields::readCount(profile, "cheeseSpent", cheeseSpent_);
  cheesePurchased_ = JsonFields::readCount(profile, "cheesePurchased", cheesePurchased_);
  cheeseSpent_ = spentWithinBalance(cheeseEarned_, cheesePurchased_, cheeseSpent_, "stored profile");

  // Life upgrades before the lives, so that the maximum counts them.
  if (auto it = profile.find("lifeUpgrades"); it != profile.end() && it->is_array() && rules) {
    for (const auto& value : *it) {
      const auto upgradeId = JsonFields::asInt(value);
      const LifeUpgradeType* upgrade = upgradeId ? rules->getLifeUpgradeById(*upgradeId) : nullptr;
      if (upgrade && !hasLifeUpgrade(upgrade)) lifeUpgrades_.push_back(upgrade);
    }
  }
  if (auto it = profile.find("livesChangedTime"); it != profile.end() && !it->is_null()) {
    if (auto t = JsonFields::asTime(*it)) {
      lifeChangedTime_ = *t;
    } else {
      platform::trace("stored livesChangedTime is unreadable; the lives timer starts now");
      resetLifeTimer();
    }
  }
  if (auto it = profile.find("lives"); it != profile.end()) {
    if (auto stored = JsonFields::asInt(*it)) setLives(std::clamp(*stored, 0, maxLives()));
  }

  if (auto it = profile.find("hamsters"); it != profile.end()) loadHamsters(*it);

  if (auto it = profile.find("experiments"); it != profile.end() && it->is_array()) {
    for (const auto& entry : *it) {
      if (!entry.is_object()) continue;
      const auto type = JsonFields::asInt(entry.value("type", json()));
      if (!type) continue;
      for (const auto& e : experimentProgress_) {
        if (e->type() == *type) {
          e->decode(entry);
          break;
        }
      }
    }
  }

  loadBoosters(profile.value("boosters", json::array()));

  if (auto it = profile.find("selectedBoosters"); it != profile.end() && it->is_array()) {
    selectedBoosters_.clear();
    for (const auto& entry : *it) {
      if (!entry.is_object()) continue;
      const auto kind = JsonFields::asInt(entry.value("type", json()));
      const BoosterType* type = kind && rules ? rules->getBoosterType(*kind) : nullptr;
      if (type) setBoosterSelected(type, true, false);
    }
  }

  if (auto it = profile.find("achievements"); it != profile.end()) RecordLinks::trophies().decodeAchievements(*it);
  rated_ = JsonFields::readBool(profile, "rated", rated_);
  boughtSale_ = JsonFields::readBool(profile, "boughtSale", boughtSale_);
  if (JsonFields::readBool(profile, "adDisabled")) RecordLinks::ads().disableAd();

  // The first experiment is always open.
  if (!experimentProgress_.empty() && !experimentProgress_.front()->unlocked()) {
    experimentProgress_.front()->setUnlocked(true);
  }
  updateCurrentLevel();
  updateUserParams();
  return true;
}

void User::loadHamsters(const json& list) {
  if (!list.is_array()) return;
  for (const auto& entry : list) {
    if (!entry.is_object()) continue;
    const auto index = JsonFields::asInt(entry.value("type", json()));
    Hamster* hamster = index ? getHamsterByType(*index) : nullptr;
    if (!hamster) continue;
    // Vozuv is owned whatever a damaged file says.
    if (*index != HamsterType::VOZUV) {
      hamster->setIsUnlocked(JsonFields::readBool(entry, "unlocked", hamster->isUnlocked()));
      hamster->setIsBought(JsonFields::readBool(entry, "bought", hamster->isBought()));
    }
    auto branches = entry.find("branches");
    if (branches == entry.end() || !branches->is_array()) continue;
    for (size_t b = 0; b < branches->size(); ++b) {
      const json& levels = (*branches)[b];
      if (!levels.is_array()) continue;
      for (size_t l = 0; l < levels.size(); ++l) {
        const json& state = levels[l];
        Upgrade* upgrade = hamster->getUpgradeProgress(static_cast<int>(b), static_cast<int>(l));
        if (!upgrade || upgrade == hamster || !state.is_object()) continue;
        upgrade->setIsUnlocked(JsonFields::readBool(state, "unlocked", upgrade->isUnlocked()));
        upgrade->setIsBought(JsonFields::readBool(state, "bought", upgrade->isBought()));
      }
    }
  }
}

void User::loadBoosters(const json& list) {
  boosters_.clear();
  if (!list.is_array()) return;
  const DataTypes* rules = registry();
  for (const auto& entry : list) {
    if (!entry.is_object()) continue;
    const auto type = JsonFields::asInt(entry.value("type", json()));
    if (!type) continue;
    const int amount = JsonFields::readCount(entry, "amount");
    if (*type >= BOOSTER_LEVEL_ID_START) {
      setBoosterLevelAmount(*type, amount);
    } else if (rules && rules->getBoosterType(*type)) {
      boosters_[*type] = amount;
    } else {
      platform::trace("stored booster {} is no booster kind; skipped", *type);
    }
  }
}

}  // namespace pelloria
