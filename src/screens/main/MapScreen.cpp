// The map's strip of experiment pages, its centring and its two transitions.
#include "screens/main/MapScreen.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "configs/ScreenConfigs.h"
#include "data/DataFileError.h"
#include "data/DataTypes.h"
#include "data/experiment/ExperimentProgress.h"
#include "data/tutorial/TutorialManager.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "platform/anim/Tweener.h"
#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "screens/ScreenManager.h"
#include "screens/main/ExperimentCard.h"
#include "screens/main/ExperimentMapView.h"
#include "screens/main/LevelCard.h"
#include "screens/main/MainScreen.h"
#include "screens/main/SafeView.h"
#include "screens/main/UserIcon.h"
#include "tarnquill/utils/ClassHelper.h"
#include "tarnquill/utils/GraphicsHelper.h"
#include "tarnquill/utils/view/ViewScroller.h"

namespace pelloria {

namespace {

// Read once and applied to every page.
nlohmann::json pageTextList() {
  // A data file error is traced and gives a null list, so the pages are still built, only without
  // these texts. Other exceptions pass through to the caller.
  try {
    return DataTypes::createObjectFromEmbeddedClass(ScreenConfigs::mapExpTexts);
  } catch (const DataFileError& e) {
    platform::trace("map: page texts skipped: {}", e.what());
    return nullptr;
  }
}

}  // namespace

MapScreen::MapScreen(std::shared_ptr<platform::Container> mapClip, MainScreen* owner)
    : mapClip_(std::move(mapClip)), owner_(owner) {
  // Only the strip itself stops being a mouse target; its children are not changed here.
  if (mapClip_) mapClip_->setMouseEnabled(false);
  // The photo for the walk is created once and reused; it joins the strip only while walking. If
  // its art is missing, movingIcon_ stays null too, so checking movingPhoto_ covers both.
  movingPhoto_ = tarnquill::ClassHelper::createClipByName(PLAYER_ICON_CLASS);
  if (movingPhoto_) {
    movingPhoto_->setMouseEnabled(false);
    movingPhoto_->setMouseChildren(false);
    movingIcon_ = AbstractViewManager::create<UserIcon>(movingPhoto_);
  }
}

MapScreen::~MapScreen() {
  // The delayed calls hold a bare pointer to this object, so they must not outlive it.
  platform::Tweener::killDelayedCallsOf(this);
  if (movingPhoto_) platform::Tweener::killTweensOf(*movingPhoto_);
}

// ---- Pages ----------------------------------------------------------------------------------

void MapScreen::setExperimentProgress(const std::vector<std::unique_ptr<ExperimentProgress>>& experiments) {
  if (!mapClip_) return;
  // The placeholder in the art gives the first page's left edge and the page width. Without one,
  // pages start at 0 and are 800 wide, which puts the page of index 2 at 1600.
  double left = 0, width = 800;
  if (auto placeholder = mapClip_->getChildByName(PLACEHOLDER)) {
    const auto bounds = placeholder->getBounds(mapClip_.get());
    left = bounds.x;
    width = bounds.width;
    mapClip_->removeChild(placeholder.get());
  }
  // The old clips leave the strip before pages_ is cleared, because the strip holds its own
  // references to them.
  for (const auto& page : pages_) {
    if (page->viewComponent) mapClip_->removeChild(page->viewComponent.get());
  }
  pages_.clear();
  const nlohmann::json textList = pageTextList();
  // PAGE_CLASSES is indexed by i, so experiments beyond PAGES get no page.
  const int amount = std::min(static_cast<int>(experiments.size()), PAGES);
  for (int i = 0; i < amount; ++i) {
    auto clip = tarnquill::ClassHelper::createClipByName(PAGE_CLASSES[i]);
    if (!clip) {
      // An empty clip keeps the page's place in pages_; skipping it would shift the index of each
      // later page, and page() looks pages up by index.
      platform::trace("map: no page art {}", PAGE_CLASSES[i]);
      clip = std::make_shared<platform::Clip>();
    }
    auto page = AbstractViewManager::create<ExperimentMapView>(clip, textList);
    clip->setX(left + i * width);
    clip->setY(0);
    mapClip_->addChild(clip);
    pages_.push_back(std::move(page));
  }
  // Experiments are matched to pages by type, not by their order in the list; a type without a
  // page is passed over.
  for (const auto& experiment : experiments) {
    if (ExperimentMapView* view = page(experiment->type())) view->setExperimentProgress(experiment.get());
  }
  // The pages are new: their pictures with words, in the language of now.
  translatePictures();
}

// Returns null for an index out of range, negative ones included. Callers rely on this, for
// instance when they ask for the page after the last one.
ExperimentMapView* MapScreen::page(int experiment) const {
  if (experiment < 0 || experiment >= static_cast<int>(pages_.size())) return nullptr;
  return pages_[static_cast<std::size_t>(experiment)].get();
}

LevelCard* MapScreen::levelCard(const LevelProgress& level) const {
  const ExperimentMapView* view = page(level.experiment());
  return view ? view->levelCard(level.levelNumber()) : nullptr;
}

// MainScreen turns this off when a drag starts and on again when it stops.
void MapScreen::setMouseActive(bool active) {
  for (const auto& page : pages_) {
    if (active) {
      page->activateMouse();
    } else {
      page->deactivateMouse();
    }
  }
}

LevelCard* MapScreen::getLastUnlockedLevelButton() const {
  const User* user = ProfileManager::currentUser;
  const LevelProgress* last = user ? user->getLastUnlockedLevel() : nullptr;
  return last ? levelCard(*last) : nullptr;
}

// ---- Centring -------------------------------------------------------------------------------

platform::Point MapScreen::positionOf(const platform::DisplayObject& object) const {
  // Measured in the strip's own space, so the result does not depend on how far the map is
  // scrolled. An object at x = 1600 that is 100 wide gives 1650; y is 0 because the map moves only
  // sideways.
  const auto bounds = object.getBounds(mapClip_.get());
  return {bounds.x + bounds.width / 2, 0};
}

void MapScreen::centerOnPosition(platform::Point position) {
  if (!mapClip_) return;
  if (scroller_) scroller_->centerToPoint(position);
  // The strip is put back to the top after the scroller has moved it, and also when there is no
  // scroller.
  mapClip_->setY(0);
}

void MapScreen::centerOnCard(const LevelCard* card) {
  if (!mapClip_) return;
  if (!card || !card->skin()) {
    // Without a card to measure, the strip goes to a fixed position and the scroller is not asked.
    mapClip_->setX(NO_CARD_X);
    mapClip_->setY(0);
    return;
  }
  centerOnPosition(positionOf(*card->skin()));
}

void MapScreen::centerOnLevel(const LevelProgress* level) {
  if (!level) return;
  centerOnCard(levelCard(*level));
}

void MapScreen::animateTo(platform::Point position) {
  // The scroll takes TRANSITION_TIME, the same as the photo's walk, so both end together.
  if (scroller_) scroller_->moveToCenterPoint(position, TRANSITION_TIME);
}

// Tries the last unlocked level first, then the safe of the last unlocked experiment, and finally
// that experiment's first level.
void MapScreen::focusOnLastPlayedLevel() {
  const User* user = ProfileManager::currentUser;
  if (!user) return;
  if (const LevelProgress* last = user->getLastUnlockedLevel()) {
    centerOnLevel(last);
    return;
  }
  const ExperimentProgress* experiment = user->getLastUnlockedExperiment();
  if (!experiment) return;
  const ExperimentMapView* view = page(experiment->type());
  if (view && view->safeView() && view->safeView()->viewComponent) {
    centerOnPosition(positionOf(*view->safeView()->viewComponent));
    return;
  }
  centerOnLevel(experiment->getLevelProgress(0));
}

// ---- Refreshing -----------------------------------------------------------------------------

void MapScreen::updateView() {
  // Refreshes are ignored during a transition, for example one caused by a sync, so the cards
  // being animated are not redrawn. endTransition makes up for it with a refresh of its own.
  if (transitionMode_) return;
  for (const auto& page : pages_) page->updateView();
  updateSafeNote();
  // The current mark is set after all the pages have been refreshed. When no level is unlocked,
  // the safe of the last unlocked experiment takes the mark.
  if (LevelCard* card = getLastUnlockedLevelButton()) {
    card->setAsCurrent();
    return;
  }
  const User* user = ProfileManager::currentUser;
  const ExperimentProgress* experiment = user ? user->getLastUnlockedExperiment() : nullptr;
  const ExperimentMapView* view = experiment ? page(experiment->type()) : nullptr;
  if (view && view->safeView()) view->safeView()->setAsCurrent();
}

void MapScreen::updateSafeNote() {
  // The tip asks for keys only while the safe beside it is still shut.
  const ExperimentMapView* view = page(1);
  if (!view || !view->viewComponent) return;
  if (auto note = tarnquill::GraphicsHelper::findDescendant(*view->viewComponent, "safeNoteContainer")) {
    const ExperimentProgress* experiment = view->experimentProgress();
    note->setVisible(!experiment || !experiment->unlocked());
  }
}

void MapScreen::updateFriendsView() {
  // Does nothing while the map is off the stage, so the call has to be repeated once the map is
  // there.
  if (!mapClip_ || !mapClip_->stage()) return;
  for (const auto& page : pages_) page->updateFriendsView();
}

void MapScreen::doLocalization() {
  translatePictures();
  for (const auto& page : pages_) page->doLocalization();
}

void MapScreen::translatePictures() {
  // Gives null when the page is absent, or when the named object is missing or is not a container;
  // that picture is then skipped.
  auto pictureContainer = [this](int pageIndex, const char* name) -> std::shared_ptr<platform::Container> {
    const ExperimentMapView* view = page(pageIndex);
    if (!view || !view->viewComponent) return nullptr;
    return std::dynamic_pointer_cast<platform::Container>(
        tarnquill::GraphicsHelper::findDescendant(*view->viewComponent, name));
  };
  if (auto container = pictureContainer(1, "safeNoteContainer")) ScreenConfigs::translatePicture(container, "safeNote");
  // The note's visibility is set again after its picture has been translated.
  updateSafeNote();
  if (auto container = pictureContainer(PAGES - 1, "planNoteContainer"))
    ScreenConfigs::translatePicture(container, "planNote");
}

// ---- The walk after a won level ---------------------------------------------------------------

void MapScreen::lockOwner(bool locked) {
  if (!owner_) return;
  if (locked) {
    owner_->lockButtons();
  } else {
    owner_->unlockButtons();
  }
}

// Starts the walk from a won level to the next level or safe. The level is kept by address until
// endTransition, so it must live that long. A call during a running transition is ignored.
void MapScreen::showLevelTransition(LevelProgress& level, bool autostart) {
  if (transitionMode_) return;
  transitionMode_ = true;
  nextLevel_ = nullptr;
  nextSafe_.reset();
  autostart_ = autostart;
  wonLevel_ = &level;
  transitionCard_ = levelCard(level);
  centerOnLevel(&level);
  if (TutorialManager::instance && TutorialManager::instance->isSpecificUpgradeActive()) {
    // The transition is on but the buttons are not locked yet, since the player needs them for the
    // guided upgrade. onSpecificTutorialFinished starts the walk later.
    waitingForTutorial_ = true;
    return;
  }
  startWalk();
}

void MapScreen::onSpecificTutorialFinished() {
  // Does nothing unless a transition is waiting, so a repeated call cannot start a second walk.
  if (!waitingForTutorial_ || !transitionMode_) return;
  waitingForTutorial_ = false;
  startWalk();
}

void MapScreen::startWalk() {
  lockOwner(true);
  if (!transitionCard_) {
    onCompleteAnimationEnded();
    return;
  }
  // The card may call back after this map is gone, so the life token is checked before the map is
  // touched.
  transitionCard_->showCompleteAnimation([this, alive = lifeToken()] {
    if (!alive.expired()) onCompleteAnimationEnded();
  });
}

void MapScreen::onCompleteAnimationEnded() {
  User* user = ProfileManager::currentUser;
  if (!user || !wonLevel_) {
    endTransition();
    return;
  }
  platform::Point start;
  if (transitionCard_) {
    // The position is read before the card's photo is hidden; the moving photo starts from there.
    start = transitionCard_->getUserIconPosition();
    transitionCard_->hidePlayerIcon();
  }
  const int experimentIndex = wonLevel_->experiment(), number = wonLevel_->levelNumber();
  const ExperimentProgress* experiment = user->getExperimentProgress(experimentIndex);
  platform::Point target, centre;
  // After an experiment's last level the walk goes to the safe of the next experiment, otherwise
  // to the next level. Winning level 4 of experiment 2 leads to level 5, or to the safe of
  // experiment 3 if 4 was the last.
  if (!experiment || experiment->isLastLevel(number)) {
    const ExperimentProgress* next = user->getExperimentProgress(experimentIndex + 1);
    const ExperimentMapView* nextPage = page(experimentIndex + 1);
    if (!next || next->isFake() || !nextPage || !nextPage->safeView()) {
      // Nothing to walk to: the marker goes where the player now stands.
      user->updateCurrentLevel();
      endTransition();
      return;
    }
    nextSafe_ = nextPage->safeView();
    target = nextSafe_->getUserIconPosition();
    if (nextSafe_->viewComponent) centre = positionOf(*nextSafe_->viewComponent);
  } else {
    LevelProgress* next = user->getLevelProgress(experimentIndex, number + 1);
    LevelCard* card = next ? levelCard(*next) : nullptr;
    // Stored before the card is checked, so autostart can still start the level when it has no
    // card to walk to.
    nextLevel_ = next;
    if (!card) {
      user->updateCurrentLevel();
      endTransition();
      return;
    }
    transitionCard_ = card;
    target = card->getUserIconPosition();
    if (card->skin()) centre = positionOf(*card->skin());
    // The unlocking runs alongside the walk and needs no callback, because the end of the walk
    // closes the transition.
    card->showUnlockAnimation(nullptr);
  }
  // The user's current level moves on before the walk, so the refresh in endTransition works with
  // the new one.
  user->updateCurrentLevel();
  walkTo(start, target, centre);
}

void MapScreen::walkTo(platform::Point stageStart, platform::Point stageTarget, platform::Point centre) {
  // Both ends are read before the strip moves; inside the strip they stay put.
  const platform::Point from = mapClip_->globalToLocal(stageStart);
  const platform::Point to = mapClip_->globalToLocal(stageTarget);
  animateTo(centre);
  if (!movingPhoto_) {
    // Without a photo the same time passes, so the map finishes its scroll before the transition
    // ends.
    platform::Tweener::delayedCall(TRANSITION_TIME, this, &MapScreen::onWalkEnded);
    return;
  }
  // The icon is cleared first, so it never gets the same user twice in a row.
  movingIcon_->setUser(nullptr);
  movingIcon_->setUser(ProfileManager::currentUser);
  movingPhoto_->setX(from.x);
  movingPhoto_->setY(from.y);
  // Added last, the photo lies above the pages and scrolls along with them.
  mapClip_->addChild(movingPhoto_);
  platform::Tweener::to(*movingPhoto_, TRANSITION_TIME, {{"x", to.x}, {"y", to.y}}, platform::Ease::quadOut,
                        platform::Callback([this] { onWalkEnded(); }, lifeToken()));
}

void MapScreen::onWalkEnded() {
  if (movingPhoto_ && movingPhoto_->parent()) movingPhoto_->parent()->removeChild(movingPhoto_.get());
  endTransition();
}

// Ends both kinds of transition. The mode is switched off before updateView, which would otherwise
// return at once.
void MapScreen::endTransition() {
  transitionMode_ = false;
  waitingForTutorial_ = false;
  transitionCard_ = nullptr;
  wonLevel_ = nullptr;
  updateView();
  lockOwner(false);
  // The next step is copied out and the members are cleared before another screen is opened, so a
  // new transition started from there finds no leftovers.
  LevelProgress* next = nextLevel_;
  auto safe = std::move(nextSafe_);
  const bool autostart = autostart_;
  nextLevel_ = nullptr;
  nextSafe_.reset();
  autostart_ = false;
  if (!ScreenManager::instance) return;
  // At most one of next and safe is set. A next level without autostart opens nothing, and the
  // player stays on the map.
  if (next && autostart) {
    ScreenManager::instance->startLevel(*next);
  } else if (safe) {
    ScreenManager::instance->showUnlockExperimentScreen(safe);
  }
}

// ---- Opening an experiment --------------------------------------------------------------------

void MapScreen::showExperimentUnlockTransition(ExperimentProgress& experiment) {
  if (transitionMode_) return;
  lockOwner(true);
  transitionMode_ = true;
  // What a level transition would leave for endTransition is cleared, so this one opens no level
  // or safe at its end.
  nextLevel_ = nullptr;
  nextSafe_.reset();
  autostart_ = false;
  ExperimentMapView* view = page(experiment.type());
  const auto card = view ? view->experimentCard() : nullptr;
  if (!card || !card->viewComponent) {
    // Without a card to unfold, the callback's work is done directly, so the first level is still
    // shown and the buttons are unlocked.
    onExperimentCardShown(experiment);
    return;
  }
  centerOnPosition(positionOf(*card->viewComponent));
  card->showUnlockAnimation([this, alive = lifeToken()](ExperimentProgress& opened) {
    if (!alive.expired()) onExperimentCardShown(opened);
  });
}

void MapScreen::onExperimentCardShown(ExperimentProgress& experiment) {
  ExperimentMapView* view = page(experiment.type());
  if (view && view->experimentCard()) view->experimentCard()->setViewType(false);
  const LevelProgress* first = experiment.getLevelProgress(0);
  transitionCard_ = first ? levelCard(*first) : nullptr;
  if (User* user = ProfileManager::currentUser) user->updateCurrentLevel();
  if (transitionCard_) {
    if (transitionCard_->skin()) animateTo(positionOf(*transitionCard_->skin()));
    // The first level's card unfolds while the map scrolls to it. The delayed call below, not this
    // animation, ends the transition.
    transitionCard_->showUnlockAnimation(nullptr);
  }
  // Scheduled even when there is no first card; otherwise the buttons would stay locked.
  platform::Tweener::delayedCall(TRANSITION_TIME, this, &MapScreen::endTransition);
}

}  // namespace pelloria
