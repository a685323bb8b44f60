// One experiment's page of the map.
#include "screens/main/ExperimentMapView.h"

#include <string>

#include "configs/ScreenConfigs.h"
#include "data/experiment/ExperimentProgress.h"
#include "data/tutorial/TutorialManager.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "platform/display/Clip.h"
#include "platform/events/Event.h"
#include "platform/time/Clock.h"
#include "screens/ScreenManager.h"
#include "screens/main/ExperimentCard.h"
#include "screens/main/LevelCard.h"
#include "screens/main/SafeView.h"

namespace pelloria {

namespace {
// Joins the parts of one map page, which it finds by their names in the page clip. The first
// setExperimentProgress builds the cards and the safe, and later calls only hand them new data.
// Refreshes and mouse switching are passed on to the level cards and the safe, with empty slots
// skipped. A level card's click comes back to onCardTap, which decides whether the screen manager
// starts the level.
platform::ListenerId tapId(const void* owner) { return {owner, "ExperimentMapView::onCardTap"}; }

template <class T = platform::Clip>
std::shared_ptr<T> child(const std::shared_ptr<platform::Clip>& page, const std::string& name) {
  return page ? page->getChildByNameAs<T>(name) : nullptr;
}
}  // namespace

ExperimentMapView::ExperimentMapView(std::shared_ptr<platform::Clip> pageClip, const nlohmann::json& textList)
    : AbstractViewManager(std::move(pageClip)) {
  if (viewComponent && !textList.is_null()) ScreenConfigs::changeAllTextFieldsByConfig(viewComponent, textList);
}

ExperimentMapView::~ExperimentMapView() {
  // The cards are shared and may outlive the page, so its listeners are taken off them here.
  for (const auto& card : levelCards_) {
    if (card) card->removeEventListener(platform::Event::CLICK, tapId(this));
  }
}

void ExperimentMapView::setExperimentProgress(ExperimentProgress* experiment) {
  experiment_ = experiment;
  // experiment_ must be set before this, because buildCards takes the number of level slots from
  // it; that number then stays for the page's life.
  if (!built_) buildCards();
  if (experimentCard_) experimentCard_->setExperimentProgress(experiment);
  const User* user = ProfileManager::currentUser;
  const auto* levels = user && experiment ? user->getLevelsProgress(experiment) : nullptr;
  for (std::size_t i = 0; i < levelCards_.size(); ++i) {
    if (!levelCards_[i]) continue;
    // Slots beyond the new experiment's levels get null: with five slots and three levels, slots 3
    // and 4 do.
    levelCards_[i]->setLevelProgress(levels && i < levels->size() ? (*levels)[i].get() : nullptr);
  }
  if (safeView_) safeView_->setExperiment(experiment);
  updateView();
}

void ExperimentMapView::buildCards() {
  built_ = true;
  if (auto item = child(viewComponent, "experimentItem"))
    experimentCard_ = AbstractViewManager::create<ExperimentCard>(item);
  const User* user = ProfileManager::currentUser;
  const auto* levels = user && experiment_ ? user->getLevelsProgress(experiment_) : nullptr;
  const std::size_t amount = levels ? std::min<std::size_t>(levels->size(), MAX_LEVELS) : 0;
  // There is a slot for every level, but clips are looked up for the first MAX_LEVELS only: 17
  // levels give 17 slots, the last two empty.
  levelCards_.assign(levels ? levels->size() : 0, nullptr);
  for (std::size_t i = 0; i < amount; ++i) {
    // Part names count from 1 while slots count from 0, so slot 0 takes "lvl1", "pin1" and
    // "gift1".
    const std::string n = std::to_string(i + 1);
    auto card = child(viewComponent, "lvl" + n);
    if (!card) continue;
    LevelCard::Parts parts;
    parts.card = card;
    parts.locked = child<platform::DisplayObject>(viewComponent, "lvl" + n + "_locked");
    parts.pin = child(viewComponent, "pin" + n);
    parts.playerIcon = child(viewComponent, "playerIcon_" + n);
    parts.friendIcon = child(viewComponent, "friendIcon_" + n);
    parts.gift = child<platform::DisplayObject>(viewComponent, "gift" + n);
    auto levelCard = std::make_shared<LevelCard>(parts);
    // The listener is stored on the card itself; capturing the shared pointer there would make the
    // card keep itself alive.
    LevelCard* raw = levelCard.get();
    levelCard->addEventListener(
        platform::Event::CLICK, tapId(this), [this, raw](platform::Event&) { onCardTap(*raw); }, lifeToken());
    levelCards_[i] = std::move(levelCard);
  }
  if (auto chest = child(viewComponent, "chest")) {
    safeView_ = AbstractViewManager::create<SafeView>(chest, child(viewComponent, "playerIcon_chest"),
                                                      child(viewComponent, "friendIcon_chest"));
  }
}

void ExperimentMapView::onCardTap(LevelCard& card) {
  if (TutorialManager::instance && TutorialManager::instance->isSpecificUpgradeActive()) return;
  LevelProgress* level = card.getLevelProgress();
  // Checked before the frame is recorded, so a tap on a locked card does not use up the frame for
  // an open one.
  if (!level || level->locked()) return;
  // One tap starts the level once, however many reports of it arrive in its frame.
  const int64_t frame = platform::Clock::frame();
  if (frame == lastTapFrame_) return;
  lastTapFrame_ = frame;
  if (ScreenManager::instance) ScreenManager::instance->startLevel(*level);
}

LevelCard* ExperimentMapView::levelCard(int levelNumber) const {
  if (levelNumber < 0 || levelNumber >= static_cast<int>(levelCards_.size())) return nullptr;
  return levelCards_[static_cast<std::size_t>(levelNumber)].get();
}

// Also clears the mark of the current level, since LevelCard::updateView hides the highlight and
// the player's icon; setAsCurrent has to be called again afterwards.
void ExperimentMapView::updateView() {
  if (experimentCard_) experimentCard_->updateView();
  for (const auto& card : levelCards_) {
    if (card) card->updateView();
  }
  if (safeView_) safeView_->updateView();
}

// Refreshes the friends' photos alone, so the level cards keep their highlight and player icon.
void ExperimentMapView::updateFriendsView() {
  for (const auto& card : levelCards_) {
    if (card) card->updateFriendView();
  }
  if (safeView_) safeView_->updateFriendView();
}

void ExperimentMapView::activateMouse() {
  for (const auto& card : levelCards_) {
    if (card) card->activate();
  }
  if (safeView_) safeView_->activate();
}

void ExperimentMapView::deactivateMouse() {
  for (const auto& card : levelCards_) {
    if (card) card->deactivate();
  }
  if (safeView_) safeView_->deactivate();
}

}  // namespace pelloria
