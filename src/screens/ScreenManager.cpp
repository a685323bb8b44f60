// The screen manager: the stage's screen, popups and overlays, their scale, the music, and
// the screens it builds and shows.
#include "screens/ScreenManager.h"

#include <algorithm>

#include "AudioManager.h"
#include "PlatformHooks.h"
#include "data/experiment/ExperimentProgress.h"
#include "data/level/LevelProgress.h"
#include "data/tutorial/TutorialManager.h"
#include "data/tutorial/TutorialSpecificUpgrade.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/render/Renderer.h"
#include "platform/sound/Sound.h"
#include "screens/AbstractPopupScreen.h"
#include "screens/experiment/UnlockExperimentScreen.h"
#include "screens/lang/LanguagePopup.h"
#include "screens/main/MainScreen.h"
#include "screens/main/MapScreen.h"
#include "screens/main/SafeView.h"
#include "screens/profiles/ProfileScreen.h"
#include "screens/splash/SplashScreen.h"
#include "tarnquill/utils/ClassHelper.h"

namespace pelloria {

namespace {
tarnquill::ListenerId kPopupHiddenId(const void* owner) { return {owner, "ScreenManager::onPopupHidden"}; }
}  // namespace

ScreenManager::ScreenManager(std::shared_ptr<platform::Stage> stageRef, platform::Renderer* renderer)
    : stage_(std::move(stageRef)), renderer_(renderer) {
  instance = this;
  stage = stage_;
  if (stage_) {
    stage_->addEventListener(platform::Event::RESIZE, platform::ListenerId{this, "ScreenManager::onResize"},
                             [this](platform::Event&) { onResize(); }, lifeToken());
  }
  computeScale();
  PlatformHooks::screenManagerDeactivate = [this] { deactivate(); };
  PlatformHooks::screenManagerActivate = [this] { activate(); };
}

ScreenManager::~ScreenManager() {
  if (stage_) stage_->removeEventListener(platform::Event::RESIZE, platform::ListenerId{this, "ScreenManager::onResize"});
  if (instance != this) return;
  PlatformHooks::screenManagerDeactivate = nullptr;
  PlatformHooks::screenManagerActivate = nullptr;
  instance = nullptr;
}

// ---- Scaling and placing ------------------------------------------------------------------

void ScreenManager::computeScale() {
  if (!buildScreenSize) {
    platform::trace("screen manager: no build size, views are shown unscaled");
    return;
  }
  if (screenScalingEnabled && stage_ && buildScreenSize->height > 0) {
    _screenScale = stage_->stageHeight() / buildScreenSize->height;
    buildScreenSize->x = (stage_->stageWidth() - buildScreenSize->width * _screenScale) / 2;
  } else {
    _screenScale = 1;
  }
  if (renderer_) renderer_->setDisplayScale(_screenScale);
}

void ScreenManager::applyPlacement(platform::DisplayObject& view) const {
  view.setScaleX(_screenScale);
  view.setScaleY(_screenScale);
  view.setX(buildScreenSize ? buildScreenSize->x : 0);
  view.setY(buildScreenSize ? buildScreenSize->y : 0);
}

void ScreenManager::placeView(const std::shared_ptr<platform::DisplayObject>& view) {
  if (!view) return;
  applyPlacement(*view);
  // Forget views that have died; note this one once.
  std::erase_if(placedViews_, [](const std::weak_ptr<platform::DisplayObject>& w) { return w.expired(); });
  const bool known = std::any_of(placedViews_.begin(), placedViews_.end(),
                                 [&view](const std::weak_ptr<platform::DisplayObject>& w) { return w.lock() == view; });
  if (!known) placedViews_.push_back(view);
}

void ScreenManager::onResize() {
  computeScale();
  for (const auto& weak : placedViews_) {
    auto view = weak.lock();
    if (view && stage_ && view->stage() == stage_.get()) applyPlacement(*view);
  }
}

platform::Point ScreenManager::buildToStage(platform::Point p) const {
  const double offset = buildScreenSize ? buildScreenSize->x : 0;
  return {offset + p.x * _screenScale, (buildScreenSize ? buildScreenSize->y : 0) + p.y * _screenScale};
}

platform::Point ScreenManager::stageToBuild(platform::Point p) const {
  const double offset = buildScreenSize ? buildScreenSize->x : 0;
  return {(p.x - offset) / _screenScale, (p.y - (buildScreenSize ? buildScreenSize->y : 0)) / _screenScale};
}

// ---- Screens and popups -------------------------------------------------------------------

void ScreenManager::showScreen(const std::shared_ptr<AbstractViewManager>& view) {
  if (!view || view == _currentScreen) return;
  hideCurrentPopupScreen();
  if (_currentScreen) {
    _currentScreen->removeFromParent();
    _currentScreen->onScreenHide();
  }
  hideAll();
  _currentScreen = view;
  placeView(view->viewComponent);
  if (auto screen = std::dynamic_pointer_cast<AbstractScreen>(view)) screen->updateView();
  if (stage_ && view->viewComponent) stage_->addChild(view->viewComponent);
  view->onScreenShown();
}

void ScreenManager::showPopupScreen(const std::shared_ptr<AbstractPopupScreen>& popup, bool overlay, bool immediately) {
  if (!popup) return;
  if (!overlay) {
    hideCurrentPopupScreen();
    _currentPopupScreen = popup;
    popup->addEventListener(AbstractPopupScreen::EVENT_HIDDEN, kPopupHiddenId(this),
                            [this, raw = popup.get()](const tarnquill::EventArgs&) { onPopupHidden(raw); }, lifeToken());
  }
  if (!immediately) popup->show();
  const auto& view = popup->popupView();
  placeView(view);
  if (!stage_) return;
  if (popup == highscoreScreen && view->stage() != stage_.get()) {
    // The panel goes directly below the popup it accompanies.
    stage_->addChildAt(view, std::max(0, stage_->numChildren() - 1));
  } else {
    stage_->addChild(view);
  }
}

void ScreenManager::onPopupHidden(AbstractPopupScreen* popup) {
  if (_currentPopupScreen.get() == popup && stage_ && popup->popupView()->stage() == stage_.get()) {
    // Shown again as the current popup inside its own post-hide step: that showing stands.
    return;
  }
  popup->removeEventListener(AbstractPopupScreen::EVENT_HIDDEN, kPopupHiddenId(this));
  if (_currentPopupScreen.get() == popup) _currentPopupScreen.reset();
}

void ScreenManager::hideCurrentPopupScreen() {
  if (!_currentPopupScreen) return;
  _currentPopupScreen->removeFromParent();
  if (highscoreScreen) highscoreScreen->removeFromParent();
  _currentPopupScreen.reset();
}

void ScreenManager::hideAll() {
  if (stage_) stage_->removeChildren();
}

void ScreenManager::placeBelowOptionsPopup(const std::shared_ptr<platform::DisplayObject>& view) {
  if (!view || !stage_ || !_screenOptions || _currentPopupScreen != _screenOptions) return;
  const int index = stage_->getChildIndex(_screenOptions->popupView().get());
  if (index < 0) return;
  if (view->parent() == stage_.get()) {
    stage_->setChildIndex(view.get(), stage_->getChildIndex(view.get()) < index ? index - 1 : index);
  } else {
    stage_->addChildAt(view, index);
  }
}

// ---- Music and focus ----------------------------------------------------------------------

void ScreenManager::playMenuMusic() {
  if (!menuMusic) menuMusic = platform::Sound::create(MUSIC_MENU);
  if (AudioManager::instance) AudioManager::instance->playMusic(menuMusic);
}

void ScreenManager::playLevelMusic(const LevelProgress& level) {
  std::shared_ptr<platform::Sound> music = levelMusicUnlim;
  switch (level.restriction().type()) {
    case RestrictionType::TYPE_BALLS:
      music = levelMusicBalls;
      break;
    case RestrictionType::TYPE_TIME:
      music = levelMusicTime;
      break;
    default:
      break;
  }
  if (AudioManager::instance) AudioManager::instance->playMusic(music);
}

void ScreenManager::deactivate() {
  if (auto splash = std::dynamic_pointer_cast<SplashScreen>(_currentScreen)) splash->deactivate();
}

void ScreenManager::activate() {
  if (auto splash = std::dynamic_pointer_cast<SplashScreen>(_currentScreen)) splash->activate();
}

// ---- Construction -------------------------------------------------------------------------

void ScreenManager::createProfileScreen() {
  profileScreen = AbstractViewManager::create<ProfileScreen>();
  _languagePopup = AbstractViewManager::create<LanguagePopup>();
}

void ScreenManager::init() {
  // The between-level screen, the shop, trophies, high scores, mailbox, friends, message,
  // connect and daily-gift popups are built here by the issues that bring them.
  levelMusicUnlim = platform::Sound::create(MUSIC_LEVEL_UNLIMITED);
  levelMusicTime = platform::Sound::create(MUSIC_LEVEL_TIME);
  levelMusicBalls = platform::Sound::create(MUSIC_LEVEL_BALLS);
}

std::vector<ScreenManager::Function> ScreenManager::getScreensToCreate() {
  return {
      [this] { createOptionsScreen(); },   [this] { initOptionsScreen(); },
      [this] { initOptionsConfirmationDialog(); },
      [this] { createStartScreen(); },     [this] { initStartScreen(); },
      [this] { createMainScreen(); },      [this] { createInfoScreen(); },
      [this] { createNoCheeseScreen(); },  [this] { createBuyLivesScreen(); },
      [this] { createLevelScreen(); },     [this] { createUpgradeScreen(); },
      [this] { createGuideScreen(); },     [this] { createTutorialScreen(); },
      [this] { createGameIntroScreen(); }, [this] { createCreditScreen(); },
      [this] { createUnlockExperimentScreen(); },
  };
}

// Each builder makes its screen once that screen exists in the game; until then its frame of
// the queue passes empty.
void ScreenManager::createOptionsScreen() {}
void ScreenManager::initOptionsScreen() {}
void ScreenManager::initOptionsConfirmationDialog() {}
void ScreenManager::createStartScreen() {}
void ScreenManager::initStartScreen() {}
void ScreenManager::createMainScreen() { mainScreen = AbstractViewManager::create<MainScreen>(); }
void ScreenManager::createInfoScreen() {}
void ScreenManager::createNoCheeseScreen() {}
void ScreenManager::createBuyLivesScreen() {}
void ScreenManager::createLevelScreen() {}
void ScreenManager::createUpgradeScreen() {}
void ScreenManager::createGuideScreen() {}
void ScreenManager::createTutorialScreen() {}
void ScreenManager::createGameIntroScreen() {}
void ScreenManager::createCreditScreen() {}
void ScreenManager::createUnlockExperimentScreen() {
  unlockExperimentScreen = AbstractViewManager::create<UnlockExperimentScreen>();
}
void ScreenManager::createAndroidScreens() {}

void ScreenManager::initScreens() {
  if (mainScreen) mainScreen->init();
  // The upgrade screen's `init` and the level controller's hamster progress come with them.
}

// ---- Navigation ---------------------------------------------------------------------------

void ScreenManager::showSplash(bool shortSplash) { showScreen(AbstractViewManager::create<SplashScreen>(shortSplash)); }

void ScreenManager::showProfileScreen() {
  if (!profileScreen) return;
  profileScreen->updateView();
  showScreen(profileScreen);
  playMenuMusic();
}

void ScreenManager::showMainScreen(bool centre) {
  User* user = ProfileManager::currentUser;
  if (!user) return;
  const ExperimentProgress* first = user->getExperimentProgress(0);
  if (user->isCurrentLevel(0, 0) && first && !first->comicsSeen()) {
    if (showGameIntro()) return;
    // No intro to lead into the first comics: the record is kept as their end would keep it,
    // so the next run knows a profile.
    if (ProfileManager::instance) ProfileManager::instance->saveCurrentUser(false);
  }
  if (!mainScreen) {
    platform::trace("screen manager: no map screen to show");
    return;
  }
  if (centre || user->isLastLevel(0, 0)) mainScreen->mapScreen()->focusOnLastPlayedLevel();
  TutorialManager* tutorials = TutorialManager::instance;
  if (tutorials) tutorials->checkSpecificUpgradeTutorial();
  showScreen(mainScreen);
  playMenuMusic();
  if (tutorials && tutorials->isSpecificUpgradeActive() && tutorials->specificTutorial())
    showTutorialPopup(*tutorials->specificTutorial());
}

void ScreenManager::showOptionsStartScreen(bool overlay) {
  if (!_screenOptions) return;
  _screenOptions->setScreenType(2);
  showPopupScreen(_screenOptions, overlay);
}

void ScreenManager::showLanguagePopup() {
  if (!_languagePopup || _languagePopup->popupView()->stage()) return;
  showPopupScreen(_languagePopup, true);
}

void ScreenManager::showConnectingPopup() {
  // The social connecting popup comes with the social layer's screens.
}

// ---- The map and what it leads to ---------------------------------------------------------

void ScreenManager::startLevel(LevelProgress& level) { showStartLevelScreen(level); }

void ScreenManager::showStartLevelScreen(LevelProgress& level) {
  // The level's build and its start popup come with the level popups.
  platform::trace("screen manager: start popup of level {}-{}", level.experiment() + 1, level.levelNumber() + 1);
}

void ScreenManager::showUnlockExperimentScreen(const std::shared_ptr<SafeView>& safe) {
  if (!unlockExperimentScreen || !safe) return;
  unlockExperimentScreen->setSafeView(safe);
  showPopupScreen(unlockExperimentScreen);
}

std::shared_ptr<AbstractViewManager> ScreenManager::showExperimentComicsStart(ExperimentProgress& experiment) {
  const auto* type = experiment.experimentType();
  if (type && type->comicsStartClipName() &&
      tarnquill::ClassHelper::createClassByName(*type->comicsStartClipName())) {
    // The comics themselves come with the cutscenes.
    platform::trace("screen manager: start comics {} not in the game yet", *type->comicsStartClipName());
  }
  const LevelProgress* first = experiment.getLevelProgress(0);
  const bool toOpen = first && first->locked();
  // Opened by its safe just now: the comics would play here and save the record at their end.
  const bool opened = experiment.justUnlocked() && experiment.unlocked();
  if ((toOpen || opened) && mainScreen) {
    experiment.setJustUnlocked(false);
    if (opened && ProfileManager::instance) ProfileManager::instance->saveCurrentUser(true);
    mainScreen->mapScreen()->showExperimentUnlockTransition(experiment);
  }
  return nullptr;
}

bool ScreenManager::showGameIntro() {
  // The intro comes with the cutscenes.
  return false;
}

// Each of these opens a screen or popup that later parts of the game bring; until then the
// request is only traced.
void ScreenManager::showMailboxScreen() { platform::trace("screen manager: no mailbox yet"); }
void ScreenManager::showOptionsMapScreen(bool) {
  if (!_screenOptions) {
    platform::trace("screen manager: no options popup yet");
    return;
  }
  _screenOptions->setScreenType(1);
  showPopupScreen(_screenOptions);
}
void ScreenManager::showHamsterTree(int) {}
void ScreenManager::showUpgradeScreen() { platform::trace("screen manager: no upgrade screen yet"); }
void ScreenManager::showShopScreen(const std::shared_ptr<AbstractScreen>&) { platform::trace("screen manager: no shop yet"); }
void ScreenManager::showMoreGameScreen(const std::shared_ptr<AbstractScreen>&) {}
void ScreenManager::showBuyLivesScreen() { platform::trace("screen manager: no buy-lives popup yet"); }
void ScreenManager::showNoCheeseScreen(const std::shared_ptr<AbstractScreen>&) {
  platform::trace("screen manager: no no-cheese popup yet");
}
void ScreenManager::showSalePopup() { platform::trace("screen manager: no sale popup yet"); }
void ScreenManager::showDailyGiftPopup() { platform::trace("screen manager: no daily-gift popup yet"); }
void ScreenManager::showConnectPopup(int screenType) {
  platform::trace("screen manager: no connect popup yet (type {})", screenType);
}
void ScreenManager::showFriendScreen(int messageType, int itemId, std::optional<std::vector<std::string>>) {
  platform::trace("screen manager: no request to friends yet ({} {})", messageType, itemId);
}
void ScreenManager::showTutorialPopup(Tutorial&) { platform::trace("screen manager: no tutorial popup yet"); }

int ScreenManager::getNewMessagesAmount() const {
  return TutorialManager::instance ? TutorialManager::instance->getUnseenTutorialsAmount() : 0;
}

}  // namespace pelloria
