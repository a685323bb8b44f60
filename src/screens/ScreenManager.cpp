// The screen manager: the stage's screen, popups and overlays, their scale, the music, and
// the screens it builds and shows.
#include "screens/ScreenManager.h"

#include <algorithm>

#include "analytics/AnalyticsManager.h"
#include "system/AudioManager.h"
#include "system/PlatformHooks.h"
#include "system/ServicesSettings.h"
#include "system/SystemProperties.h"
#include "data/DataTypes.h"
#include "data/achievements/AchievementsLinks.h"
#include "data/experiment/ExperimentProgress.h"
#include "data/hamster/Hamster.h"
#include "data/hamster/types/HamsterType.h"
#include "data/level/LevelProgress.h"
#include "data/messages/MailMessage.h"
#include "data/tutorial/Tutorial.h"
#include "data/tutorial/TutorialManager.h"
#include "data/tutorial/TutorialUpgrade.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "fb/ConnectFBPopup.h"
#include "fb/ConnectingFBPopup.h"
#include "game/LevelManager.h"
#include "network/NetworkManager.h"
#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/render/Renderer.h"
#include "platform/sound/Sound.h"
#include "screens/AbstractPopupScreen.h"
#include "screens/AchievementsManagerScreens.h"
#include "screens/LevelManagerScreens.h"
#include "screens/NetworkManagerScreens.h"
#include "screens/credits/CreditScreen.h"
#include "screens/cutscenes/GameIntro.h"
#include "screens/cutscenes/experiments/ExperimentComicsEnd.h"
#include "screens/cutscenes/experiments/ExperimentComicsStart.h"
#include "screens/cutscenes/hamsters/HamsterComics.h"
#include "screens/daily/DailyGiftPopup.h"
#include "screens/friends/FriendScreen.h"
#include "screens/friends/askforhelp/AskForHelpPopup.h"
#include "screens/guide/GuideScreen.h"
#include "screens/highscores/HighScoresScreen.h"
#include "screens/experiment/UnlockExperimentScreen.h"
#include "screens/lang/LanguagePopup.h"
#include "screens/mailbox/MailboxPopup.h"
#include "screens/level/BetweenLevelScreen.h"
#include "screens/level/LevelScreen.h"
#include "screens/main/MainScreen.h"
#include "screens/main/MapScreen.h"
#include "screens/main/SafeView.h"
#include "screens/moregames/MoreGameScreen.h"
#include "screens/options/OptionsScreen.h"
#include "screens/popups/BuyLivesScreen.h"
#include "screens/popups/InfoScreen.h"
#include "screens/popups/MessageScreen.h"
#include "screens/popups/NoCheeseScreen.h"
#include "screens/profiles/ProfileScreen.h"
#include "screens/rateup/RateUpPopup.h"
#include "screens/shop/SalePopup.h"
#include "screens/shop/ShopScreen.h"
#include "screens/splash/SplashScreen.h"
#include "screens/start/ScreenStartEnd.h"
#include "screens/trophy/TrophyPopup.h"
#include "screens/trophy/TrophyScreen.h"
#include "screens/tutorial/CustomTutorialView.h"
#include "screens/tutorial/TutorialPopup.h"
#include "screens/upgrades/UpgradeScreen.h"
#include "social/SocialManager.h"
#include "tarnquill/utils/ClassHelper.h"

namespace pelloria {

namespace {
// The owner and the label together identify the listener, so onPopupHidden can take off exactly
// what showPopupScreen put on without keeping the lambda. Both must build the id here.
tarnquill::ListenerId kPopupHiddenId(const void* owner) { return {owner, "ScreenManager::onPopupHidden"}; }
}  // namespace

ScreenManager::ScreenManager(std::shared_ptr<platform::Stage> stageRef, platform::Renderer* renderer)
    : stage_(std::move(stageRef)),
      renderer_(renderer),
      levelScreens_(std::make_unique<LevelManagerScreens>(*this)),
      networkScreens_(std::make_unique<NetworkManagerScreens>(*this)),
      achievementsScreens_(std::make_unique<AchievementsManagerScreens>(*this)) {
  // This static is a weak reference for the views, while stage_ is a strong one: the stage stays
  // alive at least as long as this manager does.
  stage = stage_;
  AchievementsLinks::setScreens(achievementsScreens_.get());
  if (stage_) {
    // The destructor removes this listener by the same id, so the two labels have to stay equal.
    stage_->addEventListener(
        platform::Event::RESIZE, platform::ListenerId{this, "ScreenManager::onResize"},
        [this](platform::Event&) { onResize(); }, lifeToken());
  }
  // A first scale is needed at once, because the resize event reports only later changes. It needs
  // stage_ and renderer_, which the initialiser list has set by now.
  computeScale();
  // Both hooks capture a bare this, which is why the destructor has to clear them before the
  // object goes.
  PlatformHooks::screenManagerDeactivate = [this] { deactivate(); };
  PlatformHooks::screenManagerActivate = [this] { activate(); };
}

// The listener and the achievements link are dropped whenever they are this manager's own. The
// statics and hooks are cleared only while this manager is still the current one, so the end of an
// older manager does not wipe what a newer one has set. The member current_ is destroyed after
// this body, so instance can still equal this here.
ScreenManager::~ScreenManager() {
  if (stage_)
    stage_->removeEventListener(platform::Event::RESIZE, platform::ListenerId{this, "ScreenManager::onResize"});
  if (&AchievementsLinks::screens() == achievementsScreens_.get()) AchievementsLinks::setScreens(nullptr);
  if (instance != this) return;
  if (stage.lock() == stage_) stage.reset();
  PlatformHooks::screenManagerDeactivate = nullptr;
  PlatformHooks::screenManagerActivate = nullptr;
}

// ---- Scaling and placing ------------------------------------------------------------------

void ScreenManager::computeScale() {
  // An early return leaves screenScale_ at its former value, 1 at the start, and tells the
  // renderer nothing.
  if (!buildScreenSize) {
    platform::trace("screen manager: no build size, views are shown unscaled");
    return;
  }
  // The height alone decides the scale, and the width is then centred. With a build area of 800 x
  // 1280 on a stage of 1800 x 2560 the scale is 2, the area is 1600 wide and x becomes (1800 -
  // 1600) / 2 = 100. On a stage only 1400 wide x becomes -100, and both sides run off the edge
  // equally. The height test keeps the division from meeting zero.
  if (screenScalingEnabled && stage_ && buildScreenSize->height > 0) {
    screenScale_ = stage_->stageHeight() / buildScreenSize->height;
    buildScreenSize->x = (stage_->stageWidth() - buildScreenSize->width * screenScale_) / 2;
  } else {
    // The views are shown at their own size here, and x keeps whatever value it had: only the
    // scaled case centres.
    screenScale_ = 1;
  }
  if (renderer_) renderer_->setDisplayScale(screenScale_);
}

// The one place where scale and offset reach a view, shared by the first placing and by every
// resize. The y is used as the application set it; computeScale changes only x.
void ScreenManager::applyPlacement(platform::DisplayObject& view) const {
  view.setScaleX(screenScale_);
  view.setScaleY(screenScale_);
  view.setX(buildScreenSize ? buildScreenSize->x : 0);
  view.setY(buildScreenSize ? buildScreenSize->y : 0);
}

// Works for a view that is not on the stage yet, so callers place it first and add it afterwards.
// The list holds weak references and so never keeps a closed view alive.
void ScreenManager::placeView(const std::shared_ptr<platform::DisplayObject>& view) {
  if (!view) return;
  applyPlacement(*view);
  // Forget views that have died; note this one once.
  std::erase_if(placedViews_, [](const std::weak_ptr<platform::DisplayObject>& w) { return w.expired(); });
  // Screens and popups are placed again at every showing, so without this test one view would
  // gather many entries.
  const bool known = std::any_of(placedViews_.begin(), placedViews_.end(),
                                 [&view](const std::weak_ptr<platform::DisplayObject>& w) { return w.lock() == view; });
  if (!known) placedViews_.push_back(view);
}

void ScreenManager::onResize() {
  computeScale();
  // A view that is off the stage is passed over here and picks up the new scale when showScreen or
  // showPopupScreen places it again. The scale must be computed before this loop.
  for (const auto& weak : placedViews_) {
    auto view = weak.lock();
    if (view && stage_ && view->stage() == stage_.get()) applyPlacement(*view);
  }
}

// With a scale of 2, an x of 100 and a y of 0, the build point (400, 640) becomes the stage point
// (900, 1280).
platform::Point ScreenManager::buildToStage(platform::Point p) const {
  const double offset = buildScreenSize ? buildScreenSize->x : 0;
  return {offset + p.x * screenScale_, (buildScreenSize ? buildScreenSize->y : 0) + p.y * screenScale_};
}

// The exact inverse of buildToStage, so the two must change together: with the same numbers, (900
// - 100) / 2 gives back 400 and 1280 / 2 gives 640.
platform::Point ScreenManager::stageToBuild(platform::Point p) const {
  const double offset = buildScreenSize ? buildScreenSize->x : 0;
  return {(p.x - offset) / screenScale_, (p.y - (buildScreenSize ? buildScreenSize->y : 0)) / screenScale_};
}

// ---- Screens and popups -------------------------------------------------------------------

void ScreenManager::showScreen(const std::shared_ptr<AbstractViewManager>& view) {
  // Asking for the current screen returns before anything is cleared, so a popup open above it
  // stays open and updateView is not called.
  if (!view || view == currentScreen_) return;
  // The popup goes first, so currentPopupScreen_ is already empty when the outgoing screen's
  // onScreenHide runs.
  hideCurrentPopupScreen();
  if (currentScreen_) {
    // The outgoing view is off the stage before its hook runs, while currentScreen_ still points
    // to it.
    currentScreen_->removeFromParent();
    currentScreen_->onScreenHide();
  }
  // Clears the overlays too, which no member records as shown. It has to come before the new view
  // is added, or it would remove that as well.
  hideAll();
  // Set before updateView and onScreenShown, so code called from either already finds the new
  // screen as the current one.
  currentScreen_ = view;
  placeView(view->viewComponent);
  // The refresh comes before the view joins the stage, so old content is not shown first. A view
  // that is not an AbstractScreen skips it.
  if (auto screen = std::dynamic_pointer_cast<AbstractScreen>(view)) screen->updateView();
  if (stage_ && view->viewComponent) stage_->addChild(view->viewComponent);
  // Comes last, when the view is placed, refreshed and on the stage.
  view->onScreenShown();
}

// A popup that is not an overlay first replaces the current one and gets a listener that clears
// currentPopupScreen_ when it hides. After that both kinds go the same way: show, record, place,
// add to the stage. Any level, type or layout has to be set on the popup before this call.
void ScreenManager::showPopupScreen(const std::shared_ptr<AbstractPopupScreen>& popup, bool overlay, bool immediately) {
  if (!popup) return;
  if (!overlay) {
    hideCurrentPopupScreen();
    currentPopupScreen_ = popup;
    // The lambda takes a raw pointer because a shared one, stored in the popup's own listener,
    // would make the popup keep itself alive. When hideCurrentPopupScreen removes a popup this
    // listener stays on; a later event then finds another current popup, or none, and merely drops
    // the listener.
    popup->addEventListener(
        AbstractPopupScreen::EVENT_HIDDEN, kPopupHiddenId(this),
        [this, raw = popup.get()](const tarnquill::EventArgs&) { onPopupHidden(raw); }, lifeToken());
  }
  // With immediately set, show is not called at all and the view is simply put on the stage.
  if (!immediately) popup->show();
  // A popup gets one entry however often it is shown. The reference is weak, and popupsOnStage
  // skips an entry whose popup has died.
  if (std::none_of(shownPopups_.begin(), shownPopups_.end(), [&](const auto& p) { return p.lock() == popup; }))
    shownPopups_.push_back(popup);
  const auto& view = popup->popupView();
  placeView(view);
  // Without a stage the popup still counts as current and as shown; only the display is left out.
  if (!stage_) return;
  // The accompanied popup must already be the top child, so callers show it first. With the
  // backdrop at 0 and the start popup at 1, the panel goes in at max(0, 2 - 1) = 1 and pushes the
  // popup to 2. On an empty stage the max turns -1 into 0.
  if (popup == highscoreScreen && view->stage() != stage_.get()) {
    // The panel goes directly below the popup it accompanies.
    stage_->addChildAt(view, std::max(0, stage_->numChildren() - 1));
  } else {
    stage_->addChild(view);
  }
}

// Gathers the live popups with their child indices and sorts those downwards, since a higher index
// is drawn later and so lies on top: popups at 1 and 3 come back as 3, then 1.
std::vector<std::shared_ptr<AbstractPopupScreen>> ScreenManager::popupsOnStage() const {
  std::vector<std::pair<int, std::shared_ptr<AbstractPopupScreen>>> found;
  for (const auto& weak : shownPopups_) {
    auto popup = weak.lock();
    // The conditional makes a temporary pointer, which the const reference keeps alive for the
    // loop body. For a dead popup it is empty.
    const auto& view = popup ? popup->popupView() : nullptr;
    // Only direct children count, because the child index used for sorting exists only for those.
    if (view && stage_ && view->parent() == stage_.get()) found.emplace_back(stage_->getChildIndex(view.get()), popup);
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::shared_ptr<AbstractPopupScreen>> out;
  for (auto& [index, popup] : found) out.push_back(std::move(popup));
  return out;
}

// Called by the hidden event of a popup that was shown as the current one; a popup shown only as
// an overlay never gets this listener.
void ScreenManager::onPopupHidden(AbstractPopupScreen* popup) {
  if (currentPopupScreen_.get() == popup && stage_ && popup->popupView()->stage() == stage_.get()) {
    // Shown again as the current popup inside its own post-hide step: that showing stands.
    return;
  }
  // The next showing as the current popup adds the listener again, so it is dropped each time the
  // popup has really gone.
  popup->removeEventListener(AbstractPopupScreen::EVENT_HIDDEN, kPopupHiddenId(this));
  // Another popup may have become the current one in the meantime, and that one must not be
  // forgotten.
  if (currentPopupScreen_.get() == popup) currentPopupScreen_.reset();
}

// No hidden event comes from this path, so onPopupHidden does not run and the pointer has to be
// cleared here. With no current popup the method returns before it reaches the high-score panel,
// so a panel shown on its own stays until hideAll.
void ScreenManager::hideCurrentPopupScreen() {
  if (!currentPopupScreen_) return;
  currentPopupScreen_->removeFromParent();
  if (highscoreScreen) highscoreScreen->removeFromParent();
  currentPopupScreen_.reset();
}

// Touches the stage only: currentScreen_ and currentPopupScreen_ keep their values. showScreen
// therefore hides the popup and replaces the screen around this call, and another caller must
// allow for it.
void ScreenManager::hideAll() {
  if (stage_) stage_->removeChildren();
}

// Keeps a tutorial that opens during a pause from covering the pause popup. Nothing moves when the
// options popup was shown as an overlay, since then it is not the current popup.
void ScreenManager::placeBelowOptionsPopup(const std::shared_ptr<platform::DisplayObject>& view) {
  if (!view || !stage_ || !screenOptions_ || currentPopupScreen_ != screenOptions_) return;
  const int index = stage_->getChildIndex(screenOptions_->popupView().get());
  // A negative index means the options popup is not a child of the stage, so there is no place to
  // put the view below.
  if (index < 0) return;
  if (view->parent() == stage_.get()) {
    // Taking a lower child out shifts the options popup down by one. With the popup at 2 and the
    // view at 0, the target is 1 and the popup ends at 2 again. With the view at 4 nothing below
    // it shifts: it takes 2 and the popup moves to 3.
    stage_->setChildIndex(view.get(), stage_->getChildIndex(view.get()) < index ? index - 1 : index);
  } else {
    // The view takes over the popup's index and pushes the popup up by one.
    stage_->addChildAt(view, index);
  }
}

// ---- Music and focus ----------------------------------------------------------------------

void ScreenManager::playMenuMusic() {
  if (!menuMusic) menuMusic = platform::Sound::create(MUSIC_MENU);
  if (AudioManager::instance) AudioManager::instance->playMusic(menuMusic);
}

void ScreenManager::playLevelMusic(const LevelProgress& level) {
  // The unlimited music is the fallback for every kind of limit that has no case below. All three
  // musics are made in init, which has to run before the first level.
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

// Reached through the platform hook set in the constructor. An empty current screen casts to null,
// so a loss of focus before the first screen does nothing.
void ScreenManager::deactivate() {
  if (auto splash = std::dynamic_pointer_cast<SplashScreen>(currentScreen_)) splash->deactivate();
  if (auto cutscene = std::dynamic_pointer_cast<AbstractCutscene>(currentScreen_)) cutscene->deactivate();
}

void ScreenManager::activate() {
  if (auto splash = std::dynamic_pointer_cast<SplashScreen>(currentScreen_)) splash->activate();
  if (auto cutscene = std::dynamic_pointer_cast<AbstractCutscene>(currentScreen_)) cutscene->activate();
}

// ---- Construction -------------------------------------------------------------------------

void ScreenManager::createProfileScreen() {
  // Until this has run, showProfileScreen and showLanguagePopup return without showing anything.
  profileScreen = AbstractViewManager::create<ProfileScreen>();
  languagePopup_ = AbstractViewManager::create<LanguagePopup>();
}

void ScreenManager::init() {
  betweenLevelScreen = AbstractViewManager::create<BetweenLevelScreen>();
  highscoreScreen = AbstractViewManager::create<HighScoresScreen>();
  mailboxPopup = AbstractViewManager::create<MailboxPopup>();
  // Just one of the two popups is built, and the other pointer stays null. showAskFriendScreen
  // then does nothing on this platform, while showFriendScreen chooses by the same platformId
  // test; the two tests must agree.
  if (SystemProperties::platformId == SocialManager::PLATFORM_VK) {
    friendScreen = AbstractViewManager::create<FriendScreen>();
  } else {
    askForHelpPopup = AbstractViewManager::create<AskForHelpPopup>();
  }
  shopScreen = AbstractViewManager::create<ShopScreen>();
  trophyScreen = AbstractViewManager::create<TrophyScreen>();
  trophyWonPopup = AbstractViewManager::create<TrophyPopup>();
  messageScreen = AbstractViewManager::create<MessageScreen>();
  connectingPopup = AbstractViewManager::create<ConnectingFBPopup>();
  connectPopup = AbstractViewManager::create<ConnectFBPopup>();
  levelMusicUnlim = platform::Sound::create(MUSIC_LEVEL_UNLIMITED);
  levelMusicTime = platform::Sound::create(MUSIC_LEVEL_TIME);
  levelMusicBalls = platform::Sound::create(MUSIC_LEVEL_BALLS);
  dailyGiftPopup = AbstractViewManager::create<DailyGiftPopup>();
}

// Hands out the steps without running them, so the caller can spread them over time. Each step
// captures a bare this, so the manager must outlive the queue. The order matters: the options and
// start popups are created before the steps that initialise them, and those steps silently do
// nothing when their popup is absent.
std::vector<ScreenManager::Function> ScreenManager::getScreensToCreate() {
  return {
      [this] { createOptionsScreen(); },
      [this] { initOptionsScreen(); },
      [this] { initOptionsConfirmationDialog(); },
      [this] { createStartScreen(); },
      [this] { initStartScreen(); },
      [this] { createMainScreen(); },
      [this] { createInfoScreen(); },
      [this] { createNoCheeseScreen(); },
      [this] { createBuyLivesScreen(); },
      [this] { createLevelScreen(); },
      [this] { createUpgradeScreen(); },
      [this] { createGuideScreen(); },
      [this] { createTutorialScreen(); },
      [this] { createGameIntroScreen(); },
      [this] { createCreditScreen(); },
      [this] { createUnlockExperimentScreen(); },
  };
}

// Each builder makes its screen once that screen exists in the game; until then its frame of
// the queue passes empty.
void ScreenManager::createOptionsScreen() { screenOptions_ = AbstractViewManager::create<OptionsScreen>(); }

void ScreenManager::initOptionsScreen() {
  // The member is held under its base type and setScreenOptions may put another kind of popup
  // there; such a popup gets no init.
  if (auto options = std::dynamic_pointer_cast<OptionsScreen>(screenOptions_)) options->init();
}

void ScreenManager::initOptionsConfirmationDialog() {
  if (auto options = std::dynamic_pointer_cast<OptionsScreen>(screenOptions_)) options->initConfirmationDialog();
}

void ScreenManager::createStartScreen() { screenStart = AbstractViewManager::create<ScreenStartEnd>(); }

void ScreenManager::initStartScreen() {
  if (screenStart) screenStart->init();
}

void ScreenManager::createMainScreen() { mainScreen = AbstractViewManager::create<MainScreen>(); }
void ScreenManager::createInfoScreen() { infoScreen = AbstractViewManager::create<InfoScreen>(); }
void ScreenManager::createNoCheeseScreen() { noCheeseScreen = AbstractViewManager::create<NoCheeseScreen>(); }
void ScreenManager::createBuyLivesScreen() { buyLivesScreen = AbstractViewManager::create<BuyLivesScreen>(); }
void ScreenManager::createLevelScreen() { gameScreen = AbstractViewManager::create<LevelScreen>(); }
void ScreenManager::createUpgradeScreen() { upgradeScreen = AbstractViewManager::create<UpgradeScreen>(); }
void ScreenManager::createGuideScreen() { guideScreen = AbstractViewManager::create<GuideScreen>(); }
void ScreenManager::createTutorialScreen() { tutorialScreen = AbstractViewManager::create<TutorialPopup>(); }
void ScreenManager::createGameIntroScreen() {}
void ScreenManager::createCreditScreen() { creditScreen = AbstractViewManager::create<CreditScreen>(); }
void ScreenManager::createUnlockExperimentScreen() {
  unlockExperimentScreen = AbstractViewManager::create<UnlockExperimentScreen>();
}
void ScreenManager::createAndroidScreens() {
  moreGameScreen = AbstractViewManager::create<MoreGameScreen>();
  // The address is a static of the popup's class and is set before the popup is created, so it is
  // already there during construction.
  RateUpPopup::rateURL = ServicesSettings::get().rateURL;
  ratePopup = AbstractViewManager::create<RateUpPopup>();
}

void ScreenManager::initScreens() {
  if (mainScreen) mainScreen->init();
  if (upgradeScreen) upgradeScreen->init();
  if (LevelManager::instance) LevelManager::instance->initHamsterProgress();
}

// ---- Navigation ---------------------------------------------------------------------------

void ScreenManager::showSplash(bool shortSplash) { showScreen(AbstractViewManager::create<SplashScreen>(shortSplash)); }

void ScreenManager::showProfileScreen() {
  if (!profileScreen) return;
  // showScreen returns early when this screen is already the current one, so this call is what
  // refreshes it in that case.
  profileScreen->updateView();
  showScreen(profileScreen);
  playMenuMusic();
}

// Does nothing without a current user. The intro takes the place of the map while the user stands
// at the very first level and its comics have not been seen; that path returns before the tutorial
// check and the menu music.
void ScreenManager::showMainScreen(bool centre) {
  User* user = ProfileManager::currentUser;
  if (!user) return;
  const ExperimentProgress* first = user->getExperimentProgress(0);
  if (user->isCurrentLevel(0, 0) && first && !first->comicsSeen()) {
    showCutscene(AbstractViewManager::create<GameIntro>());
    return;
  }
  if (!mainScreen) {
    platform::trace("screens: no map screen to show");
    return;
  }
  // The map is moved to the level before it is shown, so the jump is not seen.
  if (centre) mainScreen->mapScreen()->focusOnLastPlayedLevel();
  TutorialManager* tutorials = TutorialManager::instance;
  // The check comes before the screen is shown, but the popup it may call for has to wait until
  // after showScreen, which would clear it from the stage.
  if (tutorials) tutorials->checkSpecificUpgradeTutorial();
  showScreen(mainScreen);
  playMenuMusic();
  if (tutorials && tutorials->isSpecificUpgradeActive() && tutorials->specificTutorial())
    showTutorialPopup(*tutorials->specificTutorial());
}

// An empty pointer leaves the present screen alone. start has to follow showScreen, since only
// then is the cutscene the current screen and on the stage.
void ScreenManager::showCutscene(const std::shared_ptr<AbstractCutscene>& cutscene) {
  if (!cutscene) return;
  showScreen(cutscene);
  cutscene->start();
}

// One popup serves the pause, map and start layouts, so the layout is set at each call, before
// show runs. Unless overlay is given it becomes the current popup, which placeBelowOptionsPopup
// depends on.
void ScreenManager::showOptions(int layout, bool overlay) {
  if (!screenOptions_) return;
  screenOptions_->setScreenType(layout);
  showPopupScreen(screenOptions_, overlay);
}

void ScreenManager::showPauseScreen(bool overlay) { showOptions(OptionsScreen::SCREEN_PAUSE, overlay); }

void ScreenManager::showOptionsMapScreen(bool overlay) { showOptions(OptionsScreen::SCREEN_OPTIONS_MAP, overlay); }

void ScreenManager::showOptionsStartScreen(bool overlay) { showOptions(OptionsScreen::SCREEN_OPTIONS_START, overlay); }

void ScreenManager::showCreditScreen(bool backStartScreen) {
  if (!creditScreen) return;
  creditScreen->setBackStartScreen(backStartScreen);
  showScreen(creditScreen);
  playMenuMusic();
}

void ScreenManager::showLanguagePopup() {
  // Being on the stage already, the popup would otherwise run its show animation a second time.
  if (!languagePopup_ || languagePopup_->popupView()->stage()) return;
  showPopupScreen(languagePopup_, true);
}

void ScreenManager::showConnectingPopup() {
  if (!connectingPopup) return;
  connectingPopup->setState(ConnectingFBPopup::STATE_CONNECTING);
  showPopupScreen(connectingPopup, true);
}

// ---- The road of a level ------------------------------------------------------------------

void ScreenManager::showPopupScreenBetweenLevel(const std::shared_ptr<AbstractPopupScreen>& popup, bool overlay,
                                                bool immediately) {
  // The backdrop clears the stage only when it is not yet the current screen. If it already is,
  // showScreen changes nothing, and the popup before is replaced by showPopupScreen instead.
  if (betweenLevelScreen) showScreen(betweenLevelScreen);
  showPopupScreen(popup, overlay, immediately);
}

void ScreenManager::showStartLevelScreen(LevelProgress& level) {
  // The level is built first for both ways on, since showGameScreen does not build it.
  if (LevelManager::instance) LevelManager::instance->initNewLevel(level);
  if (!screenStart) {
    // Without the start popup the level goes straight on, as if Play had been pressed.
    platform::trace("level {}-{}: no start popup, straight to play", level.experiment() + 1, level.levelNumber() + 1);
    showGameScreen(level);
    return;
  }
  // The popup is given its level and type before it is shown, and the scores follow it, because
  // showPopupScreen slips the panel under whatever is on top by then.
  screenStart->setLevelProgress(&level);
  screenStart->setScreenType(ScreenStartEnd::SCREEN_START);
  showPopupScreenBetweenLevel(screenStart);
  showHighScoresForLevel(level, true);
  playMenuMusic();
}

void ScreenManager::startLevel(LevelProgress& level) { showStartLevelScreen(level); }

// Without the end popup the screen in view stays, but the scores and the menu music still come.
void ScreenManager::showWinScreen(LevelProgress& level) {
  if (screenStart) {
    screenStart->setLevelProgress(&level);
    screenStart->setScreenType(ScreenStartEnd::SCREEN_END_WIN);
    showPopupScreenBetweenLevel(screenStart);
  }
  showHighScoresForLevel(level, false);
  playMenuMusic();
}

void ScreenManager::showLostScreen(LevelProgress& level, const std::shared_ptr<Restriction>& reason) {
  if (screenStart) {
    screenStart->setLevelProgress(&level);
    // The reason for the loss goes in before the layout is chosen and the popup is shown.
    screenStart->setLooseRestriction(reason);
    screenStart->setScreenType(ScreenStartEnd::SCREEN_END_LOOSE);
    showPopupScreenBetweenLevel(screenStart);
  }
  showHighScoresForLevel(level, false);
  playMenuMusic();
}

// The briefing comes after showScreen, which empties the stage. The level must have been built by
// initNewLevel before, as showStartLevelScreen does.
void ScreenManager::showGameScreen(LevelProgress& level) {
  if (gameScreen) showScreen(gameScreen);
  if (LevelManager::instance) LevelManager::instance->showBriefScreen(&level);
  playLevelMusic(level);
}

// ---- Popups and screens of later parts of the game ----------------------------------------
// Each is filled by the part that brings its popup or screen.

void ScreenManager::showHighScoresForLevel(LevelProgress& level, bool request) {
  // The member is held under its base type, so the cast is needed to reach setLevelProgress. The
  // panel has its level before it appears.
  if (auto panel = std::dynamic_pointer_cast<HighScoresScreen>(highscoreScreen)) panel->setLevelProgress(&level);
  if (highscoreScreen) showPopupScreen(highscoreScreen, true);
  // Asked for only on the way into a level; the win and loss screens pass false and send no
  // request from here.
  if (request && NetworkManager::instance) NetworkManager::instance->updateHighScores(level);
}

void ScreenManager::showBuyLivesScreen() {
  if (buyLivesScreen) showPopupScreen(buyLivesScreen, true);
}

// One info popup serves levels, upgrades and boosters. Each of the three methods hands over its
// subject, selects the matching type and only then shows it, so a new request reuses the popup of
// the one before.
void ScreenManager::showLevelTypeInfoScreen(LevelProgress& level) {
  if (!infoScreen) return;
  infoScreen->setLevel(&level);
  infoScreen->setScreenType(InfoScreen::SCREEN_LEVEL_INFO);
  showPopupScreen(infoScreen, true);
}

void ScreenManager::showUpgradeInfoScreen(Upgrade* upgrade) {
  if (!infoScreen) return;
  infoScreen->setUpgrade(upgrade);
  infoScreen->setScreenType(InfoScreen::SCREEN_UPGRADE_INFO);
  showPopupScreen(infoScreen, true);
}

std::shared_ptr<AbstractPopupScreen> ScreenManager::showBoosterInfoScreen(const std::shared_ptr<Booster>& booster,
                                                                          int offer) {
  // The caller has to be ready for null, which means no popup opened and there is nothing to wait
  // for.
  if (!infoScreen) return nullptr;
  infoScreen->setBooster(booster, offer);
  infoScreen->setScreenType(InfoScreen::SCREEN_BOOSTER_INFO);
  showPopupScreen(infoScreen, true);
  return infoScreen;
}

// Also false when the info popup has not been built.
bool ScreenManager::isInfoBoosterBought() const { return infoScreen && infoScreen->isBoosterBought; }

void ScreenManager::showNoCheeseScreen(const std::shared_ptr<AbstractViewManager>& prevScreen) {
  if (!noCheeseScreen) return;
  noCheeseScreen->prevScreen = prevScreen;
  showPopupScreen(noCheeseScreen, true);
}

void ScreenManager::showAskFriendScreen(int messageType, int itemId,
                                        std::optional<std::vector<std::string>> exceptFriends) {
  if (!askForHelpPopup) return;
  askForHelpPopup->setMessageType(messageType);
  askForHelpPopup->setItemType(itemId);
  // An absent list is handed on as well, unlike in showFriendScreen, which leaves its picker alone
  // in that case.
  askForHelpPopup->setExceptFriends(std::move(exceptFriends));
  showPopupScreen(askForHelpPopup, true);
}

std::shared_ptr<AbstractPopupScreen> ScreenManager::showRatePopup() {
  if (!ratePopup) return nullptr;
  // Set when the popup is offered, whatever the player then answers.
  if (DataTypes::instance) DataTypes::instance->rated = true;
  showPopupScreen(ratePopup, true);
  return ratePopup;
}

// The clip is null when the hamster has no type, the type names no comic, or the libraries lack
// the class. All three give false before anything on the stage has changed, so the caller can go
// on by itself.
bool ScreenManager::showHamsterComics(Hamster& hamster, LevelProgress& level) {
  const auto* type = hamster.hamsterType();
  auto clip = type && type->unlockComicsClassName()
                  ? tarnquill::ClassHelper::createClipByName(*type->unlockComicsClassName())
                  : nullptr;
  if (!clip) return false;
  showCutscene(AbstractViewManager::create<HamsterComics>(clip, hamster, level));
  return true;
}

void ScreenManager::showHamsterUnlockAnimation(Hamster& hamster) {
  // Only passes the hamster on: this method does not itself make the upgrade screen the current
  // one.
  if (upgradeScreen) upgradeScreen->showHamsterUnlockAnimation(hamster);
}

void ScreenManager::showUpgradeScreen() {
  if (!upgradeScreen) return;
  showScreen(upgradeScreen);
  playMenuMusic();
}

// Returns false with the stage untouched when there is no type, no clip name or no art for it.
bool ScreenManager::showExperimentComicsEnd(ExperimentProgress& experiment, LevelProgress* transitionFromLevel) {
  const auto* type = experiment.experimentType();
  auto clip = type && type->comicsEndClipName() ? tarnquill::ClassHelper::createClipByName(*type->comicsEndClipName())
                                                : nullptr;
  if (!clip) return false;
  auto comics = AbstractViewManager::create<ExperimentComicsEnd>(clip, experiment);
  // Set before showCutscene, which starts the comic at once. A null level is passed on and means
  // that no walk on the map was asked for.
  comics->setShowTransitionFromLevel(transitionFromLevel);
  showCutscene(comics);
  return true;
}

void ScreenManager::showLevelTransition(LevelProgress& level, bool autostart) {
  if (mainScreen) mainScreen->mapScreen()->showLevelTransition(level, autostart);
}

void ScreenManager::showGuideScreen(bool backToLevel) {
  if (!guideScreen) return;
  // The play screen and the map have different types, so the base pointer is declared first and
  // filled in a branch. It may be null if the chosen screen has not been built.
  std::shared_ptr<AbstractViewManager> back;
  if (backToLevel) {
    back = gameScreen;
  } else {
    back = mainScreen;
  }
  guideScreen->setBackScreen(back);
  showScreen(guideScreen);
  playMenuMusic();
}

void ScreenManager::showTrophieScreen() {
  // The music is left as it is here, unlike on the way to the guide or the credits.
  if (trophyScreen) showScreen(trophyScreen);
}

void ScreenManager::showTrophyWonPopup(Achievement& trophy) {
  if (!trophyWonPopup) return;
  trophyWonPopup->setAchievement(&trophy);
  showPopupScreen(trophyWonPopup, true);
}

// ---- The map and what it leads to ---------------------------------------------------------

void ScreenManager::showUnlockExperimentScreen(const std::shared_ptr<SafeView>& safe) {
  if (!unlockExperimentScreen || !safe) return;
  unlockExperimentScreen->setSafeView(safe);
  // Shown as the current popup and not as an overlay, so it replaces the one before.
  showPopupScreen(unlockExperimentScreen);
}

// Gives back the comics only when they were shown. Null covers both the map's opening and the case
// where nothing happened, so a caller cannot tell those two apart.
std::shared_ptr<AbstractViewManager> ScreenManager::showExperimentComicsStart(ExperimentProgress& experiment) {
  const auto* type = experiment.experimentType();
  if (auto clip = type && type->comicsStartClipName()
                      ? tarnquill::ClassHelper::createClipByName(*type->comicsStartClipName())
                      : nullptr) {
    auto comics = AbstractViewManager::create<ExperimentComicsStart>(clip, experiment);
    showCutscene(comics);
    return comics;
  }
  const LevelProgress* first = experiment.getLevelProgress(0);
  // A locked first level marks an experiment still to be opened; an experiment without levels does
  // not count as one.
  const bool toOpen = first && first->locked();
  // Opened by its safe just now: the comics would play here and save the record at their end.
  const bool opened = experiment.justUnlocked() && experiment.unlocked();
  // Without a map the just-unlocked mark is left standing, so a later call can still play the
  // opening.
  if ((toOpen || opened) && mainScreen) {
    // Cleared so that the opening plays once. The value of opened was taken before, so the save
    // below still sees it.
    experiment.setJustUnlocked(false);
    if (opened && ProfileManager::instance) ProfileManager::instance->saveCurrentUser(true);
    mainScreen->mapScreen()->showExperimentUnlockTransition(experiment);
  }
  return nullptr;
}

// Each of these opens a screen or popup that later parts of the game bring; until then the
// request is only traced.
void ScreenManager::showMailboxScreen() {
  if (!mailboxPopup) return;
  mailboxPopup->setScreenType(MailboxPopup::SCREEN_GIFTS);
  showPopupScreen(mailboxPopup);
}
void ScreenManager::showHamsterTree(int hamster) {
  if (upgradeScreen) upgradeScreen->showHamsterTree(hamster);
}
void ScreenManager::showShopScreen(const std::shared_ptr<AbstractViewManager>& previous) {
  if (!shopScreen) return;
  shopScreen->prevScreen = previous;
  showScreen(shopScreen);
}
void ScreenManager::showMoreGameScreen(const std::shared_ptr<AbstractViewManager>& back) {
  if (!moreGameScreen) return;
  moreGameScreen->setBackScreen(back);
  showScreen(moreGameScreen);
  // Runs at each showing, and not at all when the screen has not been built.
  if (AnalyticsManager::instance) AnalyticsManager::instance->onMoreGamesClick();
}
void ScreenManager::showSalePopup() {
  if (!salePopup) salePopup = AbstractViewManager::create<SalePopup>();
  showPopupScreen(salePopup, true);
}
void ScreenManager::showDailyGiftPopup() {
  if (dailyGiftPopup) showPopupScreen(dailyGiftPopup, true);
}
void ScreenManager::showConnectPopup(int screenType) {
  if (!connectPopup) return;
  connectPopup->setScreenType(screenType);
  showPopupScreen(connectPopup, true);
}
// On one platform the game's own picker opens, on the others the social network's dialog. A list
// given by the caller is used as it is; the dialog works out a list of its own only when none was
// given.
void ScreenManager::showFriendScreen(int messageType, int itemId,
                                     std::optional<std::vector<std::string>> exceptFriends) {
  if (SystemProperties::platformId == SocialManager::PLATFORM_VK) {
    if (!friendScreen) return;
    friendScreen->setMessageType(messageType);
    friendScreen->setItemType(itemId);
    // With no list given, setExceptFriends is not called and the picker keeps the list it had.
    if (exceptFriends) friendScreen->setExceptFriends(std::move(exceptFriends));
    showPopupScreen(friendScreen, true);
    return;
  }
  if (!SocialManager::instance) return;
  // The network's own dialog, leaving out the friends who cannot be asked again yet.
  if (!exceptFriends) {
    // Makes an empty list, so the dialog gets a real list even when there is no user or nobody has
    // to be left out.
    exceptFriends.emplace();
    if (User* user = ProfileManager::currentUser) {
      for (const auto& friendRecord : user->friends()) {
        // Empty records are skipped, and so are friends who may be asked: the list names those to
        // leave out.
        if (!friendRecord || friendRecord->canSendRequest(messageType, itemId)) continue;
        // A friend whose id has no text form cannot be named in the list and is passed over.
        if (auto id = Friend::idText(friendRecord->id())) exceptFriends->push_back(*id);
      }
    }
  }
  SocialManager::instance->showMultiRequestBox(std::make_shared<MailMessage>(messageType, itemId, nullptr),
                                               std::move(exceptFriends));
}
void ScreenManager::showTutorialPopup(Tutorial& tutorial) {
  if (!tutorialScreen) return;
  tutorialScreen->setTutorial(&tutorial);
  showPopupScreen(tutorialScreen, true);
  // Has to follow the showing, which puts the tutorial on top, above a pause popup that may be
  // open.
  placeBelowOptionsPopup(tutorialScreen->popupView());
}

std::shared_ptr<CustomTutorialView> ScreenManager::showCustomTutorialPopup(TutorialStartLevelCustom& tutorial) {
  // The level's play screen takes the taps that complete the steps.
  std::shared_ptr<platform::Container> playClip = LevelManager::instance
                                                      ? LevelManager::instance->levelScreen().screenClip()
                                                      : (gameScreen ? gameScreen->screenClip() : nullptr);
  auto view = AbstractViewManager::create<CustomTutorialView>(tutorial, playClip);
  // The manager's own reference keeps the view alive for callers that hold only a raw pointer. The
  // view does not go through showPopupScreen, so popupsOnStage does not report it.
  customTutorialView = view;
  view->showTutorial();
  placeView(view->viewComponent);
  if (stage_) {
    stage_->addChild(view->viewComponent);
    // Comes after addChild, so the view is already a child and is only moved within the order.
    placeBelowOptionsPopup(view->viewComponent);
  }
  return view;
}

int ScreenManager::getNewMessagesAmount() const {
  return TutorialManager::instance ? TutorialManager::instance->getUnseenTutorialsAmount() : 0;
}

// ---- The trophies' side --------------------------------------------------------------------

tarnquill::CallbackEventDispatcher* AchievementsManagerScreens::trophyWonPopup() {
  // Null until init has built the popup. The manager keeps ownership, so the pointer is only good
  // while the manager holds that popup.
  return screens_.trophyWonPopup.get();
}

void AchievementsManagerScreens::showTrophyWonPopup(Achievement& trophy) { screens_.showTrophyWonPopup(trophy); }

// ---- The level controller's side ----------------------------------------------------------

void LevelManagerScreens::showPauseScreen() {
  if (!screens_.screenOptions()) {
    // A pause with no popup to end it would hold the level for good.
    platform::trace("no pause popup: the level goes on");
    if (LevelManager::instance) LevelManager::instance->unpauseGame();
    return;
  }
  // Shown without overlay, so the pause popup becomes the current one and tutorials opened
  // meanwhile go below it.
  screens_.showPauseScreen();
}

void LevelManagerScreens::showWinScreen(LevelProgress& level) { screens_.showWinScreen(level); }

void LevelManagerScreens::showLostScreen(LevelProgress& level, const std::shared_ptr<Restriction>& reason) {
  screens_.showLostScreen(level, reason);
}

tarnquill::CallbackEventDispatcher* LevelManagerScreens::showTutorialPopup(Tutorial& tutorial) {
  if (!screens_.tutorialScreen) {
    platform::trace("tutorial {}: no tutorial popup", tutorial.id());
    // Null tells the caller that no popup has opened, so there is no closing to wait for.
    return nullptr;
  }
  screens_.showTutorialPopup(tutorial);
  return screens_.tutorialScreen.get();
}

tarnquill::CallbackEventDispatcher* LevelManagerScreens::showCustomTutorialPopup(TutorialStartLevelCustom& tutorial) {
  // The returned shared pointer ends with this statement; the raw one stays valid because
  // customTutorialView holds the view until another takes its place.
  return screens_.showCustomTutorialPopup(tutorial).get();
}

}  // namespace pelloria
