// The map screen.
#include "screens/main/MainScreen.h"

#include "system/SystemProperties.h"
#include "data/DataTypes.h"
#include "data/messages/MessagesManager.h"
#include "data/tutorial/TutorialManager.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "screens/PopupArt.h"
#include "screens/ScreenManager.h"
#include "screens/main/MapScreen.h"
#include "screens/options/CounterTextView.h"
#include "screens/ui/CheeseViewComponent.h"
#include "screens/ui/LivesViewComponent.h"
#include "social/SocialManager.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "tarnquill/utils/view/ViewScroller.h"
#include "utils/screens/SettingsComponent.h"

namespace pelloria {

using tarnquill::CustomButton;

namespace {

// The same id must be used to add and to remove the sync listener, so onScreenShown and the
// destructor both take it from here.
tarnquill::ListenerId syncId(const void* owner) { return {owner, "MainScreen::onSynced"}; }
platform::ListenerId clickId(const void* owner, const char* name) { return {owner, name}; }

// Gives null when the art lacks the badge; showAmount accepts that, so callers need no check.
std::shared_ptr<CounterTextView> badge(const std::shared_ptr<platform::Clip>& screen, const char* name) {
  auto clip = screen->getChildByNameAs<platform::Clip>(name);
  return clip ? AbstractViewManager::create<CounterTextView>(clip) : nullptr;
}

// The number is written even when the badge is hidden. An amount of 3 shows the badge with 3; 0 or
// less hides it.
void showAmount(const std::shared_ptr<CounterTextView>& counter, int amount) {
  if (!counter) return;
  counter->setAmount(amount);
  counter->setVisible(amount > 0);
}

}  // namespace

MainScreen::MainScreen() : AbstractScreen(popupArt(CLASS_NAME, "map screen"), ScreenConfigs::mainScreenTexts) {}

MainScreen::~MainScreen() {
  // The user can outlive this screen, so the listener added in onScreenShown is taken off here.
  if (User* user = ProfileManager::currentUser; user && listeningToSync_)
    user->removeEventListener(User::EVENT_SYNCED, syncId(this));
  // The scroller tells this screen nothing more.
  if (scroller_) scroller_->setListener(nullptr);
}

void MainScreen::constructView() {
  AbstractScreen::constructView();
  auto mapClip = viewComponent->getChildByNameAs<platform::Container>("mapClip");
  if (!mapClip) {
    // An empty clip stands in for missing art, so the map and the scroller still get a valid
    // container. Index 0 puts it beneath the head-up display.
    platform::trace("map screen: the art has no mapClip");
    mapClip = std::make_shared<platform::Clip>();
    viewComponent->addChildAt(mapClip, 0);
  }
  // The map and the scroller work on the same clip: the map fills and positions it, the scroller
  // drags it.
  mapScreen_ = std::make_shared<MapScreen>(mapClip, this);
  // No bounds until init; only sideways.
  scroller_ = std::make_unique<tarnquill::ViewScroller>(mapClip, this);
  scroller_->setVerticalEnabled(false);
  updateViewPort();
  // The map only borrows the scroller, which this screen owns. Members are destroyed in reverse
  // order, so scroller_ goes before mapScreen_ and the map's destructor must not use it.
  mapScreen_->setMapScroller(scroller_.get());

  if (auto clip = viewComponent->getChildByNameAs<platform::Clip>("HUDCheese"))
    cheese_ = AbstractViewManager::create<CheeseViewComponent>(clip, this);
  if (auto clip = viewComponent->getChildByNameAs<platform::Clip>("HUDLives"))
    lives_ = AbstractViewManager::create<LivesViewComponent>(clip);
  mailCounter_ = badge(viewComponent, "newsCounterMail");
  upgradesCounter_ = badge(viewComponent, "newsCounterUpgrades");
  optionsCounter_ = badge(viewComponent, "newsCounterOptions");
  mailboxButton_ = makeButton("mailboxButton", &MainScreen::onMailbox);
  optionsButton_ = makeButton("btnOptions", &MainScreen::onOptions);
  upgradesButton_ = makeButton("btnUpgrades", &MainScreen::onUpgrades);
  moreGamesButton_ = makeButton("btnMoreGames", &MainScreen::onMoreGames);
  settings_ = std::make_unique<SettingsComponent>(viewComponent);
  tutorialHint_ = viewComponent->getChildByName("tutUpgradeText");
  if (tutorialHint_) {
    // The hint takes no mouse input, and it stays hidden until updateView finds the guided upgrade
    // active.
    tutorialHint_->setMouseEnabled(false);
    tutorialHint_->setVisible(false);
  }
}

// Wraps the named child in a button whose click calls the given member function. Returns null when
// the art has no such child, so the button members may be null. The name is also part of the
// listener's id.
std::shared_ptr<CustomButton> MainScreen::makeButton(const char* name, void (MainScreen::*action)()) {
  auto skin = viewComponent->getChildByNameAs<platform::Clip>(name);
  if (!skin) return nullptr;
  auto button = std::make_shared<CustomButton>(skin);
  button->addEventListener(
      platform::Event::CLICK, clickId(this, name), [this, action](platform::Event&) { (this->*action)(); },
      lifeToken());
  return button;
}

// Called again on every updateView, so a changed stage size reaches the scroller. Without a stage
// the build size is used as it is.
void MainScreen::updateViewPort() {
  if (!scroller_) return;
  auto stage = ScreenManager::stage.lock();
  if (!stage) {
    scroller_->setViewPort(platform::Rect{0, 0, ScreenManager::BUILD_WIDTH, ScreenManager::BUILD_HEIGHT});
    return;
  }
  // The whole stage, in the space the screen's art is laid out in.
  platform::Point topLeft{0, 0};
  platform::Point bottomRight{static_cast<double>(stage->stageWidth()), static_cast<double>(stage->stageHeight())};
  if (ScreenManager::instance) {
    topLeft = ScreenManager::instance->stageToBuild(topLeft);
    bottomRight = ScreenManager::instance->stageToBuild(bottomRight);
  }
  // Both corners are converted and the size is their difference. If they come out as (-50, 0) and
  // (850, 600), the port starts at -50 and is 900 wide.
  scroller_->setViewPort(platform::Rect{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y});
}

void MainScreen::init() {
  User* user = ProfileManager::currentUser;
  if (!user || !mapScreen_) return;
  // The pages have to be in the strip before it is measured below, and the scroller needs its
  // bounds before the map is centred.
  mapScreen_->setExperimentProgress(user->experimentProgress());
  const auto& mapClip = mapScreen_->mapClip();
  platform::Rect bounds = mapClip->getBounds(mapClip.get());
  // The strip's top edge moved to 0, its bottom kept.
  bounds.height += bounds.y;
  // The height is changed first because it reads the old y. With y = -20 and height 660, the
  // height becomes 640 and y becomes 0, so the bottom stays at 640.
  bounds.y = 0;
  scroller_->setBoundRect(bounds);
  mapScreen_->centerOnLevel(user->getLevelProgress(0, 0));
}

bool MainScreen::isGuidedUpgradeActive() {
  return TutorialManager::instance && TutorialManager::instance->isSpecificUpgradeActive();
}

void MainScreen::updateView() {
  AbstractScreen::updateView();
  updateViewPort();
  if (mapScreen_) mapScreen_->updateView();
  if (cheese_) cheese_->updateView();
  updateCounters();
  if (settings_) settings_->updateButtonStates();
  if (tutorialHint_) tutorialHint_->setVisible(isGuidedUpgradeActive());
}

// A missing manager or user counts as 0, which hides the badge.
void MainScreen::updateCounters() {
  const int tutorials = ScreenManager::instance ? ScreenManager::instance->getNewMessagesAmount() : 0;
  showAmount(optionsCounter_, tutorials);
  const User* user = ProfileManager::currentUser;
  showAmount(upgradesCounter_, user ? user->getAvailableUpgrades() : 0);
  updateMailCounter();
}

void MainScreen::updateMailCounter() {
  // Counts every message, including those that cannot be selected; checkForMailBoxShow is stricter
  // and wants at least one selectable message.
  const int messages = MessagesManager::exists() ? static_cast<int>(MessagesManager::instance().messages().size()) : 0;
  showAmount(mailCounter_, messages);
}

void MainScreen::checkForMailBoxShow() {
  if (isGuidedUpgradeActive() || !MessagesManager::exists()) return;
  const MessagesManager& mail = MessagesManager::instance();
  if (mail.messages().empty() || !mail.hasSelectableMessages()) return;
  if (ScreenManager::instance) ScreenManager::instance->showMailboxScreen();
}

void MainScreen::lockButtons() {
  // The flag sits on the root, so it covers the map and the head-up display together. Locks are
  // not counted: one unlockButtons ends any number of lockButtons calls.
  if (viewComponent) viewComponent->setMouseChildren(false);
}

void MainScreen::unlockButtons() {
  if (viewComponent) viewComponent->setMouseChildren(true);
}

bool MainScreen::buttonsLocked() const { return viewComponent && !viewComponent->mouseChildren(); }

void MainScreen::scrollingStarted() {
  // Only the map's pages stop reacting during a drag; the head-up display keeps its input, unlike
  // with lockButtons.
  if (mapScreen_) mapScreen_->setMouseActive(false);
}

void MainScreen::scrollingStopped() {
  if (mapScreen_) mapScreen_->setMouseActive(true);
}

// A click reported by the scroller needs no action from the screen itself.
void MainScreen::mouseClick() {}

void MainScreen::onScreenShown() {
  AbstractScreen::onScreenShown();
  updateView();
  User* user = ProfileManager::currentUser;
  const bool firstRun = ProfileManager::instance && ProfileManager::instance->isFirstTimeRun();
  // The popups are skipped on the player's first run and during the guided upgrade.
  if (firstShow_ && user && !firstRun && !isGuidedUpgradeActive() && ScreenManager::instance) {
    // The sale is asked for before the daily gift, and both can be requested in the same show.
    if (!user->boughtSale() && DataTypes::isSaleTime()) ScreenManager::instance->showSalePopup();
    // Without a social manager the platform counts as 1. On PLATFORM_ANDROID the gift popup is
    // requested without calling checkDailyBoosterWon, as the || stops at its first true side.
    const int accountPlatform = SocialManager::instance ? SocialManager::instance->platformId : 1;
    if (accountPlatform == SocialManager::PLATFORM_ANDROID || user->checkDailyBoosterWon())
      ScreenManager::instance->showDailyGiftPopup();
  }
  // Cleared even when the conditions above held the popups back, so a later show of this screen
  // object does not bring them.
  firstShow_ = false;
  // This method runs on each show; the flag keeps the listener from being added again.
  if (user && !listeningToSync_) {
    user->addEventListener(
        User::EVENT_SYNCED, syncId(this), [this](const tarnquill::EventArgs&) { updateView(); }, lifeToken());
    listeningToSync_ = true;
  }
}

void MainScreen::onBackKeyPressed(platform::Event& event) {
  AbstractScreen::onBackKeyPressed(event);
  // The base class handles the key first; other platform ids get nothing beyond that.
  if (SystemProperties::platformId == 1 && ScreenManager::instance) ScreenManager::instance->showProfileScreen();
}

void MainScreen::doLocalization() {
  AbstractScreen::doLocalization();
  if (mapScreen_) mapScreen_->doLocalization();
  // The texts were rewritten: the counters write their numbers again.
  if (lives_) lives_->forgetShownValues();
  if (cheese_) cheese_->updateView();
}

// ---- Buttons ----------------------------------------------------------------------------------

void MainScreen::onMailbox() {
  // The button does nothing while the guided upgrade is active, so the player cannot leave it this
  // way. onOptions has the same guard.
  if (isGuidedUpgradeActive() || !ScreenManager::instance) return;
  ScreenManager::instance->showMailboxScreen();
}

void MainScreen::onOptions() {
  if (isGuidedUpgradeActive() || !ScreenManager::instance) return;
  ScreenManager::instance->showOptionsMapScreen();
}

void MainScreen::onUpgrades() {
  ScreenManager* screens = ScreenManager::instance;
  if (!screens) return;
  // This button stays usable during the guided upgrade; the popup showing at that moment is closed
  // before the tree and the upgrade screen are requested.
  if (isGuidedUpgradeActive()) screens->hideCurrentPopupScreen();
  screens->showHamsterTree(0);
  screens->showUpgradeScreen();
}

void MainScreen::onMoreGames() {
  // shared_from_this requires the screen to be owned by a shared_ptr.
  if (ScreenManager::instance)
    ScreenManager::instance->showMoreGameScreen(std::static_pointer_cast<AbstractScreen>(shared_from_this()));
}

}  // namespace pelloria
