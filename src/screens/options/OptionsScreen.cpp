// The options and pause popup.
#include "screens/options/OptionsScreen.h"

#include <map>

#include "system/SystemProperties.h"
#include "data/tutorial/TutorialManager.h"
#include "game/LevelManager.h"
#include "platform/display/Clip.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "screens/ScreenManager.h"
#include "screens/options/ColorBlindModeScreen.h"
#include "screens/options/CounterTextView.h"
#include "screens/options/PauseConfirmationScreen.h"
#include "screens/options/UserInfoPopup.h"
#include "screens/popups/ConfirmationScreen.h"
#include "screens/profiles/ProfileScreen.h"
#include "social/SocialManager.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "tarnquill/utils/ClassHelper.h"

namespace pelloria {

using tarnquill::CustomButton;

namespace {

// Runs one popup as the pause menu, the map's options or the start screen's options, depending on
// the current screen type. init builds the buttons and registers which objects each layout shows,
// and updateView then sets what varies within a layout. A press goes first to
// preAnimationButtonClick, which either acts with the popup still open or hides it; once hidden,
// postAnimationButtonLogic opens whatever the button leads to. pressedButton carries the choice
// between these steps, also while the confirmation is asking, so clearing it means that nothing is
// to follow.
tarnquill::ListenerId answerId(const void* owner) { return {owner, "OptionsScreen::onConfirmationAnswered"}; }
tarnquill::ListenerId confirmHiddenId(const void* owner) { return {owner, "OptionsScreen::onConfirmationHidden"}; }

// Gives null for a button the art lacks, so the layout lists built from it can hold null entries.
std::shared_ptr<platform::DisplayObject> skinOf(const std::shared_ptr<CustomButton>& button) {
  return button ? button->skin() : nullptr;
}

}  // namespace

OptionsScreen::OptionsScreen()
    : AbstractPopupScreen(tarnquill::ClassHelper::createClipByName(CLASS_NAME),
                          tarnquill::ClassHelper::createClipByName(ANIMATION_TOP), ScreenConfigs::optionsScreenTexts) {}

// The confirmation is shared and may outlive this popup, while its listeners capture this; they
// are taken off by the same ids they were added with.
OptionsScreen::~OptionsScreen() {
  if (confirmation_) {
    confirmation_->removeEventListener(ConfirmationScreen::EVENT_CONFIRMED, answerId(this));
    confirmation_->removeEventListener(ConfirmationScreen::EVENT_CANCEL, answerId(this));
    confirmation_->removeEventListener(EVENT_HIDDEN_PRE_LOGIC, confirmHiddenId(this));
  }
}

std::shared_ptr<CustomButton> OptionsScreen::button(const char* name, int delay, bool toggle,
                                                    AnimatedViewManager::DependentObject badge) {
  // No click handler is passed: these buttons are told apart by pointer in preAnimationButtonClick
  // and postAnimationButtonLogic.
  auto part = initAnimatedCustomButton(name, delay, nullptr, toggle, std::move(badge));
  return part ? part->button() : nullptr;
}

void OptionsScreen::init() {
  // Runs once. Without a view the flag stays unset, so a later call can still do the work.
  if (initDone_ || !viewComponent) return;
  initDone_ = true;
  auto badge = [this](const char* name) -> std::shared_ptr<CounterTextView> {
    auto clip = viewComponent->getChildByNameAs<platform::Clip>(name);
    return clip ? std::make_shared<CounterTextView>(clip) : nullptr;
  };
  // The badges come before the buttons, which take them as dependent objects.
  guideBadge_ = badge("newsCounterGuide");
  trophiesBadge_ = badge("newsCounterTrophies");
  moreGamesBadge_ = badge("newsCounterMoreGames");
  auto dependent = [](const std::shared_ptr<CounterTextView>& view) -> AnimatedViewManager::DependentObject {
    // A missing badge becomes an empty dependent, so its button is still made.
    if (!view) return {};
    return std::static_pointer_cast<AbstractViewManager>(view);
  };

  // The music button's presence in the art decides for all three setting buttons; without it the
  // sound and colour-hint buttons are not looked for either.
  if (viewComponent->getChildByName("btnMusic")) {
    if (auto part = initAnimatedCustomButton(
            "btnMusic", 0, [this](platform::Event&) { onMusic(); }, true))
      musicButton = part->button();
    if (auto part = initAnimatedCustomButton(
            "btnSfx", 0, [this](platform::Event&) { onSound(); }, true))
      soundButton = part->button();
    colorBlindButton = button("btnCbm", 1);
  }
  guideButton = button("btnGuide", 3, false, dependent(guideBadge_));
  replayButton = button("replayButton", 4);
  resumeButton = button("nextButton", 5);
  menuButton = button("menuButton", 6);
  trophiesButton = button("trophiesButton", 4, false, dependent(trophiesBadge_));
  creditsButton = button("creditsButton", 5);
  languageButton = button("btnLanguage", 3);
  // The quit button likewise stands for a group: without it the more-games, connect and logout
  // buttons stay null.
  if (viewComponent->getChildByName("quitButton")) {
    quitButton = button("quitButton", 6);
    moreGamesButton = button("moreGamesButton", 3, false, dependent(moreGamesBadge_));
    connectButton = button("connectButton", 6);
    logoutButton = button("logoutButton", 6);
  }
  infoButton = initButton("btnInfoIcon");

  colorBlindScreen_ = AbstractViewManager::create<ColorBlindModeScreen>();
  // On this platform the popup stays null, and updateView then keeps the info button hidden.
  if (SystemProperties::platformId != SocialManager::PLATFORM_VK)
    userInfoPopup_ = AbstractViewManager::create<UserInfoPopup>();

  auto title = [this](const char* name) { return viewComponent->getChildByName(name); };
  // Each layout names its own objects, and one object may belong to several: the guide button is
  // in both the pause and the map lists.
  addScreenType(SCREEN_PAUSE, {title("pauseScreenTitle"), skinOf(guideButton), skinOf(replayButton),
                               skinOf(resumeButton), skinOf(menuButton)});
  DisplayObjects map = {title("optionsScreenTitle"), skinOf(guideButton), skinOf(trophiesButton),
                        skinOf(creditsButton),       skinOf(quitButton),  skinOf(infoButton)};
  // The start layout has the language button on every platform, the map layout only on this one.
  if (SystemProperties::platformId == SocialManager::PLATFORM_FACEBOOK) map.push_back(skinOf(languageButton));
  addScreenType(SCREEN_OPTIONS_MAP, std::move(map));
  DisplayObjects start = {title("optionsScreenTitle"), skinOf(languageButton), skinOf(creditsButton),
                          skinOf(quitButton), skinOf(infoButton)};
  // The badge's presence serves as the sign that the art has the social buttons; updateView uses
  // the same test before it chooses between connect and logout.
  if (moreGamesBadge_) {
    start.push_back(skinOf(connectButton));
    start.push_back(skinOf(logoutButton));
    start.push_back(skinOf(moreGamesButton));
  }
  addScreenType(SCREEN_OPTIONS_START, std::move(start));
}

void OptionsScreen::initConfirmationDialog() {
  // One confirmation is made and kept, so a repeated call adds no second set of listeners. Until
  // it exists, replay and menu go ahead without asking.
  if (confirmation_) return;
  confirmation_ = AbstractViewManager::create<PauseConfirmationScreen>();
  // Both answers share one handler, which only hides the confirmation; which answer it was is read
  // from isConfirmed once it has hidden.
  auto answered = [this](const tarnquill::EventArgs&) { onConfirmationAnswered(); };
  confirmation_->addEventListener(ConfirmationScreen::EVENT_CONFIRMED, answerId(this), answered, lifeToken());
  confirmation_->addEventListener(ConfirmationScreen::EVENT_CANCEL, answerId(this), answered, lifeToken());
  confirmation_->addEventListener(
      EVENT_HIDDEN_PRE_LOGIC, confirmHiddenId(this), [this](const tarnquill::EventArgs&) { onConfirmationHidden(); },
      lifeToken());
}

int OptionsScreen::layout() const {
  const auto& type = currentScreenType();
  // A screen type that is not set, or that holds something other than an int, counts as the start
  // layout.
  const int* number = type ? std::get_if<int>(&*type) : nullptr;
  return number ? *number : SCREEN_OPTIONS_START;
}

int OptionsScreen::getNewMessagesAmount() const {
  return TutorialManager::instance ? TutorialManager::instance->getUnseenTutorialsAmount() : 0;
}

bool OptionsScreen::isOnStage() const {
  return (popupView() && popupView()->stage()) || (confirmation_ && confirmation_->popupView()->stage());
}

bool OptionsScreen::visible() const { return isShown && popupView() && popupView()->stage(); }

// ---- Refresh --------------------------------------------------------------------------------

void OptionsScreen::updateView() {
  AbstractPopupScreen::updateView();
  // A refresh may come before init has made the buttons and badges; only the base part is done
  // then.
  if (!initDone_) return;
  const int shown = layout();
  if (infoButton) infoButton->setVisible(userInfoPopup_ && shown != SCREEN_PAUSE);
  if (moreGamesButton) moreGamesButton->setVisible(false);
  if (moreGamesBadge_) moreGamesBadge_->setVisible(false);
  updateToggles();
  switch (shown) {
    case SCREEN_PAUSE:
      if (guideBadge_) guideBadge_->setAmount(getNewMessagesAmount());
      if (trophiesBadge_) trophiesBadge_->setVisible(false);
      break;
    case SCREEN_OPTIONS_MAP:
      if (guideBadge_) guideBadge_->setAmount(getNewMessagesAmount());
      // Only the text changes here; the amount stays as it was, so this badge's visibility does
      // not depend on a count.
      if (trophiesBadge_) trophiesBadge_->setText("!");
      break;
    default: {
      if (guideBadge_) guideBadge_->setVisible(false);
      if (trophiesBadge_) trophiesBadge_->setVisible(false);
      if (moreGamesBadge_) {
        // Without a social manager the player counts as not connected, so connect is shown and
        // logout hidden.
        const bool connected = SocialManager::instance && SocialManager::instance->isSocialConnected();
        if (connectButton) connectButton->setVisible(!connected);
        if (logoutButton) logoutButton->setVisible(connected);
      }
      break;
    }
  }
}

void OptionsScreen::updateToggles() {
  // Selected means off: with the sound on, the sound button is not selected.
  if (soundButton) soundButton->setSelected(!SystemProperties::soundOn());
  if (musicButton) musicButton->setSelected(!SystemProperties::musicOn());
}

void OptionsScreen::onMusic() {
  // The stored setting is what flips, and the button is then set from it, so the two agree
  // whatever state the press left the button in.
  SystemProperties::setMusicOn(!SystemProperties::musicOn());
  updateToggles();
}

void OptionsScreen::onSound() {
  SystemProperties::setSoundOn(!SystemProperties::soundOn());
  updateToggles();
}

// ---- Buttons --------------------------------------------------------------------------------

bool OptionsScreen::playerHasActed() const { return LevelManager::instance && LevelManager::instance->didUserAction(); }

void OptionsScreen::preAnimationButtonClick(const std::shared_ptr<CustomButton>& pressed) {
  ScreenManager* screens = ScreenManager::instance;
  // Clears the pressed button for actions that leave this popup open, so that a later hide does
  // not carry out an old press.
  auto stay = [this] { pressedButton = nullptr; };
  // The test for a press matters because buttons missing from the art are null too: a null press
  // would otherwise match the first of them.
  if (pressed && pressed == colorBlindButton) {
    stay();
    if (screens && colorBlindScreen_) screens->showPopupScreen(colorBlindScreen_, true);
    return;
  }
  if (pressed && pressed == languageButton) {
    stay();
    if (screens) screens->showLanguagePopup();
    return;
  }
  if (pressed && pressed == infoButton) {
    stay();
    if (screens && userInfoPopup_) screens->showPopupScreen(userInfoPopup_, true);
    return;
  }
  if (pressed && (pressed == replayButton || pressed == menuButton) && playerHasActed() && confirmation_) {
    // The pressed button is kept on purpose: onConfirmationHidden needs it to go on with replay or
    // menu.
    askConfirmation();
    return;
  }
  // Only the start layout asks here. From the map, quit falls through to the plain hide and the
  // profile screen opens afterwards.
  if (pressed && pressed == quitButton && layout() == SCREEN_OPTIONS_START) {
    stay();
    if (screens && screens->profileScreen) screens->profileScreen->showExitConfirmationScreen();
    return;
  }
  if (pressed && pressed == logoutButton) {
    // Logging out comes before the profile screen's buttons are updated, so that they reflect the
    // new state.
    if (SocialManager::instance) SocialManager::instance->logout();
    hide();
    if (screens && screens->profileScreen) screens->profileScreen->updateButtonStates();
    return;
  }
  // The remaining buttons only hide the popup here; their action waits for
  // postAnimationButtonLogic.
  hide();
}

void OptionsScreen::askConfirmation() {
  if (ScreenManager::instance) ScreenManager::instance->showPopupScreen(confirmation_, true);
}

void OptionsScreen::onConfirmationAnswered() {
  // The decision waits for the confirmation's hidden event, so this popup does not start to hide
  // while the other is still up.
  if (confirmation_) confirmation_->hide();
}

void OptionsScreen::onConfirmationHidden() {
  // Confirmed: the pressed button goes on as if accepted at once; otherwise the popup stays.
  if (confirmation_ && confirmation_->isConfirmed && pressedButton) {
    hide();
  } else {
    // Forgotten, or a later close of this popup would be taken for the refused replay or menu.
    pressedButton = nullptr;
  }
}

void OptionsScreen::onHideStarted() {
  // The new game is prepared while the popup is still going; its start screen opens only after the
  // hide, in postAnimationButtonLogic.
  if (pressedButton && pressedButton == replayButton && LevelManager::instance)
    LevelManager::instance->prepareNewGame();
}

void OptionsScreen::postAnimationButtonLogic() {
  ScreenManager* screens = ScreenManager::instance;
  LevelManager* level = LevelManager::instance;
  const auto& pressed = pressedButton;
  const int shown = layout();
  // Without a press, as after a plain close, there is nothing to open. It also keeps a null press
  // from matching a null button below.
  if (!pressed || !screens) {
    AbstractPopupScreen::postAnimationButtonLogic();
    return;
  }
  if (pressed == guideButton) {
    screens->showGuideScreen(shown == SCREEN_PAUSE);
  } else if (pressed == replayButton) {
    if (level && level->currentLevelProgress) screens->showStartLevelScreen(*level->currentLevelProgress);
  } else if (pressed == menuButton) {
    // The running game is stopped before the main screen takes over.
    if (level) level->stopGame();
    screens->showMainScreen(false);
  } else if (pressed == resumeButton) {
    if (level) level->unpauseGame();
  } else if (pressed == trophiesButton) {
    screens->showTrophieScreen();
  } else if (pressed == creditsButton) {
    screens->showCreditScreen(shown == SCREEN_OPTIONS_START);
  } else if (pressed == quitButton) {
    screens->showProfileScreen();
  } else if (pressed == connectButton) {
    screens->showConnectingPopup();
  } else {
    AbstractPopupScreen::postAnimationButtonLogic();
  }
}

void OptionsScreen::closeButtonLogic() {
  // Closing the pause popup resumes the level just as the resume button does; the other layouts
  // have no level to resume.
  if (layout() == SCREEN_PAUSE && LevelManager::instance) LevelManager::instance->unpauseGame();
}

}  // namespace pelloria
