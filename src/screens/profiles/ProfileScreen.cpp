// The start screen: the logo intro, loading and initialising under one bar, then Play.
#include "screens/profiles/ProfileScreen.h"

#include "system/SystemProperties.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "platform/anim/Tweener.h"
#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "platform/events/Event.h"
#include "platform/sound/Sound.h"
#include "platform/time/Random.h"
#include "resources/ResourcesLibrary.h"
#include "resources/StringsManager.h"
#include "screens/ApplicationLink.h"
#include "screens/PopupArt.h"
#include "screens/ScreenManager.h"
#include "utils/helpers/HudText.h"
#include "screens/lang/LanguagePopup.h"
#include "screens/options/CounterTextView.h"
#include "screens/popups/ExitConfirmationPopup.h"
#include "social/SocialManager.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "tarnquill/utils/GraphicsHelper.h"
#include "utils/FunctionsRunner.h"
#include "utils/helpers/FrameHelper.h"
#include "utils/helpers/sound/FrameSoundPlayer.h"
#include "utils/viewmanagers/ProgressClip.h"

namespace pelloria {

using tarnquill::CustomButton;

namespace {
// Runs the start-up as a chain of callbacks. The logo intro plays on frame waits, its end starts
// library_, the library's loaded event starts runner_, and the runner's loaded event leads to
// updateButtonStates, which picks the buttons from the language, user and social state. The flags
// logoReady_, introEnded_, loadingStarted_ and initialized_ record how far this has come, because
// a tap can replay the logo while loading goes on. The library and the runner must each be handed
// over before their step starts, since a missing one counts as a finished step.
template <class T>
std::shared_ptr<T> child(const std::shared_ptr<platform::Container>& parent, const char* name) {
  return parent ? parent->getChildByNameAs<T>(name) : nullptr;
}

void setShown(const std::shared_ptr<platform::DisplayObject>& object, bool visible) {
  if (object) object->setVisible(visible);
}

platform::ListenerId id(const void* owner, const char* what) { return {owner, what}; }
}  // namespace

ProfileScreen::ProfileScreen()
    : AbstractScreen(popupArt(CLASS_NAME, "start screen"), ScreenConfigs::startScreenTexts) {}

// The library and the runner are shared and may outlive the screen, so handlers bound to this
// object are taken off them. Each call does nothing once its pointer has been reset.
ProfileScreen::~ProfileScreen() {
  listenToLibrary(false);
  listenToRunner(false);
  platform::Tweener::killDelayedCallsOf(this);
}

void ProfileScreen::constructView() {
  AbstractScreen::constructView();
  initLogo();

  if (auto bar = child<platform::Clip>(viewComponent, "loadingBar")) {
    loadingBar_ = std::make_shared<ProgressClip>(bar, "start", "end");
    loadingBar_->hide();
  }
  startButton_ = makeButton("startButton", &ProfileScreen::onPlay);
  connectButton_ = makeButton("connectButton", &ProfileScreen::onConnect);
  optionsButton_ = makeButton("btnOptions", &ProfileScreen::onOptions);
  // The buttons stay down until updateButtonStates brings them up, which needs initialisation to
  // be over.
  showButton(startButton_, false);
  showButton(connectButton_, false);
  showButton(optionsButton_, false);

  connectionAnim_ = viewComponent->getChildByName("connectionAnim");
  setShown(connectionAnim_, false);
  if (auto counter = child<platform::Clip>(viewComponent, "newsCounterOptions")) {
    // The badge stays hidden on this screen.
    auto badge = std::make_shared<CounterTextView>(counter);
    badge->setVisible(false);
    newsCounter_ = counter;
  }

  if (auto panel = child<platform::Clip>(viewComponent, "errorPanel")) {
    errorPanel_ = panel;
    panel->setVisible(false);
    if (auto retry = child<platform::Clip>(panel, "btnRetry")) {
      retryButton_ = std::make_shared<CustomButton>(retry);
      retryButton_->addEventListener(
          platform::Event::CLICK, id(this, "retry"), [this](platform::Event&) { onRetry(); }, lifeToken());
    }
    if (auto quit = child<platform::Clip>(panel, "btnQuit")) {
      quitButton_ = std::make_shared<CustomButton>(quit);
      quitButton_->addEventListener(
          platform::Event::CLICK, id(this, "quit"), [this](platform::Event&) { onQuit(); }, lifeToken());
    }
  }
}

void ProfileScreen::initLogo() {
  logo_ = child<platform::Clip>(viewComponent, "logoAnim");
  // logoButton_, logoFrames_ and logoSounds_ stay null in this case, so code that uses them has to
  // check logo_ first or be reachable only through the played intro.
  if (!logo_) {
    platform::trace("start screen: the art has no logo; the intro is skipped");
    return;
  }
  psycho_ = child<platform::Clip>(logo_, "logoPsycho");
  // This nested clip has a timeline of its own and would otherwise run before psychoAppear starts
  // it.
  if (psycho_) psycho_->gotoAndStop(1);
  if (auto bomb = child<platform::Container>(logo_, "logoBomb")) {
    bomb->setMouseEnabled(false);
    bomb->setMouseChildren(false);
  }
  // The logo's own parts take no taps; its touch area is "hitBomb", or the whole logo.
  if (auto hit = viewComponent->getChildByName("hitBomb")) {
    // The hit area is looked up in the screen but has to line up with the logo, hence the
    // conversion. Alpha 0 keeps it unseen, while visible stays on so that it can still take taps.
    tarnquill::GraphicsHelper::convertCoords(hit, viewComponent.get(), logo_, true);
    hit->setAlpha(0);
    for (const auto& part : logo_->children()) {
      if (part == hit) continue;
      part->setMouseEnabled(false);
      if (auto container = std::dynamic_pointer_cast<platform::Container>(part)) container->setMouseChildren(false);
    }
  } else {
    logo_->setMouseChildren(false);
  }
  logoButton_ = std::make_shared<CustomButton>(logo_, false, false);
  logoButton_->addEventListener(
      platform::Event::CLICK, id(this, "logo"), [this](platform::Event&) { onLogoClick(); }, lifeToken());
  // One helper for each timeline: after onBombOut the screen waits for a logo frame and an idle
  // frame at the same time.
  logoFrames_ = std::make_unique<FrameHelper>(logo_);
  if (psycho_) psychoFrames_ = std::make_unique<FrameHelper>(psycho_);
  logoSounds_ = std::make_unique<FrameSoundPlayer>(logo_);
  logoSounds_->addSoundFrame("snd_fuseBurn", platform::Sound::create("sfx_fuseBurn"));
  logoSounds_->addSoundFrame("snd_ballBlast", platform::Sound::create("sfx_ballBlast"));
}

// Taking the action as a member pointer lets one helper wire all three main buttons. A missing
// child gives null, which showButton and updateButtonStates accept.
std::shared_ptr<CustomButton> ProfileScreen::makeButton(const char* childName, void (ProfileScreen::*action)()) {
  auto skin = child<platform::Clip>(viewComponent, childName);
  if (!skin) {
    platform::trace("start screen: the art has no {}", childName);
    return nullptr;
  }
  auto button = std::make_shared<CustomButton>(skin);
  button->addEventListener(
      platform::Event::CLICK, id(this, childName), [this, action](platform::Event&) { (this->*action)(); },
      lifeToken());
  return button;
}

// Callers that hide a button before deciding must pass its earlier state as wasVisible, because by
// then the skin itself can no longer tell.
void ProfileScreen::showButton(const std::shared_ptr<CustomButton>& button, bool visible, bool wasVisible) {
  if (!button || !button->skin()) return;
  const auto& skin = button->skin();
  skin->setVisible(visible);
  if (!visible || wasVisible) return;
  // A button that comes up pops in.
  skin->setScaleX(0.6);
  skin->setScaleY(0.6);
  // Grows from 0.6 to full size, with backOut running slightly past 1 before it settles.
  platform::Tweener::to(*skin, 0.35, {{"scaleX", 1}, {"scaleY", 1}}, platform::Ease::backOut);
}

void ProfileScreen::doLocalization() {
  AbstractScreen::doLocalization();
  // The version is the game's, not a table's.
  if (viewComponent) HudText::find(viewComponent, "betaText").setText(SystemProperties::APP_VERSION);
}

User* ProfileScreen::user() const { return ProfileManager::currentUser; }

// ---- Hand-over from the application -------------------------------------------------------

void ProfileScreen::setLoadingLibrary(std::shared_ptr<ResourcesLibrary> library) { library_ = std::move(library); }

void ProfileScreen::setInitializator(std::shared_ptr<FunctionsRunner> runner) { runner_ = std::move(runner); }

// ---- Showing and hiding -------------------------------------------------------------------

void ProfileScreen::onScreenShown() {
  AbstractScreen::onScreenShown();
  // The intro plays once per screen object; later showings only restore the resting logo.
  if (firstShow_) {
    firstShow_ = false;
    playIntro();
    return;
  }
  // Shown again: as it was left, the logo resting and tappable.
  if (introEnded_ && !logoReady_ && logo_) {
    // A blast cut short by hiding leaves logoReady_ false with the button inactive; without this
    // step the logo would ignore taps from then on.
    logoReady_ = true;
    logo_->gotoAndStop(LOGO_UP);
    logoButton_->activate();
  }
}

void ProfileScreen::onScreenHide() {
  AbstractScreen::onScreenHide();
  if (!logo_) return;
  // Ends the logo's frame watching before the jump to LOGO_UP, so that the jump is not taken for
  // the end of the flight.
  logoFrames_->destroy();
  logo_->gotoAndStop(LOGO_UP);
}

void ProfileScreen::onBackKeyPressed(platform::Event& event) {
  cancelBackPropagation(event);
  // On other platforms the key is still consumed, but no popup opens.
  if (SystemProperties::platformId == SocialManager::PLATFORM_ANDROID) showExitConfirmationScreen();
}

void ProfileScreen::showExitConfirmationScreen() {
  // Created at the first request and reused for later ones.
  if (!exitPopup_) exitPopup_ = AbstractViewManager::create<ExitConfirmationPopup>();
  if (ScreenManager::instance) ScreenManager::instance->showPopupScreen(exitPopup_, true);
}

// ---- The logo intro -----------------------------------------------------------------------

void ProfileScreen::playIntro() {
  if (!logo_) {
    // These are the flags onLogoUp would have set. They come before onAllAnimationFinished
    // because, with no library and no runner, that call runs straight through to onRunnerLoaded,
    // which shows buttons only when logoReady_ is true.
    introEnded_ = true;
    logoReady_ = true;
    onAllAnimationFinished();
    return;
  }
  logo_->gotoAndPlay(1);
  if (psycho_) psycho_->gotoAndStop(1);
  logoFrames_->waitForFrame(LOGO_END, [this] { onLogoEnd(); });
}

void ProfileScreen::onLogoEnd() {
  logo_->stop();
  psychoAppear();
}

void ProfileScreen::psychoAppear() {
  // Without this clip the bomb flight starts at once, so the chain still reaches onLogoUp and
  // loading still begins.
  if (!psycho_) {
    onBombOut();
    return;
  }
  psycho_->gotoAndPlay(PSYCHO_APPEAR);
  psychoFrames_->waitForFrame(PSYCHO_BOMB_OUT, [this] { onBombOut(); });
}

void ProfileScreen::onBombOut() {
  // The logo plays the flight while the other clip runs on into its idle part, so both waits are
  // set here.
  logo_->gotoAndPlay(BOMB_FLIGHT);
  logoFrames_->waitForFrame(LOGO_UP, [this] { onLogoUp(); });
  waitForIdleEnd();
}

void ProfileScreen::waitForIdleEnd() {
  if (psychoFrames_) psychoFrames_->waitForFrame(PSYCHO_IDLE_END, [this] { onIdleEnd(); });
}

void ProfileScreen::onIdleEnd() {
  // A draw of 0.7 plays the phrase, and one of 0.5 or less repeats the idle part.
  psycho_->gotoAndPlay(platform::Random::looks().next() > 0.5 ? PSYCHO_PHRASE : PSYCHO_IDLE);
  // Set again after each pass, which keeps the idle loop going.
  waitForIdleEnd();
}

// Reached at the end of the intro and again after each tap on the logo, as onBlastEnd leads back
// through psychoAppear and onBombOut.
void ProfileScreen::onLogoUp() {
  logoReady_ = true;
  introEnded_ = true;
  // Catches the case where initialisation ended during a blast: onRunnerLoaded found logoReady_
  // false and left the decision to this point.
  if (initialized_) updateButtonStates();
  logo_->stop();
  logoButton_->activate();
  onAllAnimationFinished();
}

void ProfileScreen::onLogoClick() {
  if (!logoReady_) return;
  // Blocks a second tap and also holds back the buttons if the runner finishes during the blast.
  logoReady_ = false;
  logoButton_->deactivate();
  logo_->gotoAndPlay(BLAST);
  logoFrames_->waitForFrame(BLAST_END, [this] { onBlastEnd(); });
}

void ProfileScreen::onBlastEnd() {
  // From here the runner may bring up the buttons again, but the logo takes no tap until onLogoUp
  // activates it.
  logoReady_ = true;
  logo_->stop();
  psychoAppear();
}

// ---- Loading and initialising -------------------------------------------------------------

void ProfileScreen::onAllAnimationFinished() {
  // Replays of the logo come through here too; without this guard each would start loading again.
  if (loadingStarted_) return;
  loadingStarted_ = true;
  if (!library_) {
    onLibraryLoaded();
    return;
  }
  if (loadingBar_) {
    loadingBar_->setProgress(0);
    loadingBar_->show();
  }
  // Listening comes before the start, so events sent during loadResources itself are not missed.
  listenToLibrary(true);
  library_->loadResources();
}

void ProfileScreen::listenToLibrary(bool on) {
  if (!library_) return;
  if (on) {
    library_->addEventListener(ResourcesLibrary::EVENT_PROGRESS, this, &ProfileScreen::onLibraryProgress);
    library_->addEventListener(ResourcesLibrary::EVENT_LOADED, this, &ProfileScreen::onLibraryLoaded);
    library_->addEventListener(ResourcesLibrary::EVENT_LOAD_ERROR, this, &ProfileScreen::onLibraryError);
  } else {
    // Removal has to name the same event, owner and method as the registration above, so the two
    // lists must be changed together.
    library_->removeEventListener(ResourcesLibrary::EVENT_PROGRESS, this, &ProfileScreen::onLibraryProgress);
    library_->removeEventListener(ResourcesLibrary::EVENT_LOADED, this, &ProfileScreen::onLibraryLoaded);
    library_->removeEventListener(ResourcesLibrary::EVENT_LOAD_ERROR, this, &ProfileScreen::onLibraryError);
  }
}

void ProfileScreen::onLibraryProgress() {
  if (loadingBar_ && library_) loadingBar_->setProgress(library_->loadedPercent());
}

void ProfileScreen::onLibraryLoaded() {
  // This can run inside the library's own event. The local copy keeps the library alive until the
  // method returns, although library_ is reset below.
  auto keep = library_;
  listenToLibrary(false);
  library_.reset();
  // The application is told before the next step looks at runner_, so a runner handed over during
  // this call is still used.
  if (ApplicationLink::instance) ApplicationLink::instance->onResourcesLoaded();
  startInitializatorState();
}

// The listeners stay on, so a retry reports through the same three handlers.
void ProfileScreen::onLibraryError() { showError(ErrorState::Loading); }

void ProfileScreen::startInitializatorState() {
  if (!runner_) {
    onRunnerLoaded();
    return;
  }
  if (loadingBar_) {
    loadingBar_->setProgress(0);
    loadingBar_->show();
  }
  listenToRunner(true);
  // runFunctions may finish before it returns, and onRunnerLoaded then resets runner_; this copy
  // keeps the object alive for the rest of the call.
  auto keep = runner_;
  keep->runFunctions();
}

void ProfileScreen::listenToRunner(bool on) {
  if (!runner_) return;
  if (on) {
    runner_->addEventListener(FunctionsRunner::EVENT_PROGRESS, this, &ProfileScreen::onRunnerProgress);
    runner_->addEventListener(FunctionsRunner::EVENT_LOADED, this, &ProfileScreen::onRunnerLoaded);
    runner_->addEventListener(FunctionsRunner::EVENT_FAILED, this, &ProfileScreen::onRunnerFailed);
  } else {
    runner_->removeEventListener(FunctionsRunner::EVENT_PROGRESS, this, &ProfileScreen::onRunnerProgress);
    runner_->removeEventListener(FunctionsRunner::EVENT_LOADED, this, &ProfileScreen::onRunnerLoaded);
    runner_->removeEventListener(FunctionsRunner::EVENT_FAILED, this, &ProfileScreen::onRunnerFailed);
  }
}

void ProfileScreen::onRunnerProgress() {
  if (loadingBar_ && runner_) loadingBar_->setProgress(runner_->loadedPercent());
}

void ProfileScreen::onRunnerLoaded() {
  auto keep = runner_;
  listenToRunner(false);
  runner_.reset();
  if (loadingBar_) loadingBar_->hide();
  // Set before the decision below, because updateButtonStates shows no button while it is false.
  initialized_ = true;
  if (ApplicationLink::instance) ApplicationLink::instance->onInitialized();
  // If a blast is playing, onLogoUp makes the decision instead.
  if (logoReady_) updateButtonStates();
}

void ProfileScreen::onRunnerFailed() {
  auto keep = runner_;
  listenToRunner(false);
  showError(ErrorState::Initialising);
}

void ProfileScreen::showError(ErrorState state) {
  // Recorded even when the art has no panel, as onRetry tests it.
  errorState_ = state;
  if (loadingBar_) loadingBar_->hide();
  if (!errorPanel_) return;
  auto panel = std::dynamic_pointer_cast<platform::Container>(errorPanel_);
  errorPanel_->setVisible(true);
  setShown(child<platform::DisplayObject>(panel, "loadErrorText"), state == ErrorState::Loading);
  setShown(child<platform::DisplayObject>(panel, "initErrorText"), state == ErrorState::Initialising);
  // Retry can only restart the library, so a failed initialisation leaves Quit alone on the panel.
  if (retryButton_) retryButton_->setVisible(state == ErrorState::Loading);
}

void ProfileScreen::onRetry() {
  // Clearing the state on the next line makes a second tap end here until another loading error
  // arrives.
  if (errorState_ != ErrorState::Loading || !library_) return;
  errorState_ = ErrorState::None;
  setShown(errorPanel_, false);
  if (loadingBar_) loadingBar_->show();
  library_->retryLoading();
}

void ProfileScreen::onQuit() {
  if (ApplicationLink::instance) ApplicationLink::instance->exit();
}

// ---- Deciding the buttons -----------------------------------------------------------------

void ProfileScreen::updateButtonStates() {
  // A button that stays up after the decision does not pop in again.
  const bool playWas = startButton_ && startButton_->visible();
  const bool connectWas = connectButton_ && connectButton_->visible();
  const bool optionsWas = optionsButton_ && optionsButton_->visible();
  // All three go down first, so the early returns for the language popup and for unfinished
  // initialisation leave none showing.
  showButton(startButton_, false);
  showButton(connectButton_, false);
  showButton(optionsButton_, false);

  StringsManager* strings = StringsManager::instance;
  ScreenManager* screens = ScreenManager::instance;
  if (strings && !strings->isLanguageStored()) {
    // Stored before the popup opens: when it closes, onLanguagePopupHidden calls this method
    // again, and the branch must then be skipped or the popup would open once more.
    strings->setIsLanguageStored(true);
    if (screens && screens->languagePopup()) {
      screens->showLanguagePopup();
      // Keeps the hidden handler from being registered twice.
      if (!listeningForLanguage_) {
        screens->languagePopup()->addEventListener(AbstractPopupScreen::EVENT_HIDDEN, this,
                                                   &ProfileScreen::onLanguagePopupHidden);
        listeningForLanguage_ = true;
      }
      return;
    }
  }
  if (!initialized_) return;

  User* record = user();
  const bool synced = record && record->synced();
  const bool socialConnected = SocialManager::instance && SocialManager::instance->isSocialConnected();
  if (SystemProperties::platformId == SocialManager::PLATFORM_ANDROID) {
    // A synced user without a social connection gets Play, options and connect; with one, only
    // Play and options. An unsynced user gets the connection animation and no buttons.
    if (synced) {
      setShown(connectionAnim_, false);
      showButton(startButton_, true, playWas);
      showButton(optionsButton_, true, optionsWas);
      showButton(connectButton_, !socialConnected, connectWas);
    } else {
      setShown(connectionAnim_, true);
    }
    // A synced user who is not connected is still waited for, so the next sync decides again
    // whether connect is needed.
    if (!(socialConnected && synced)) waitForUserSynced();
  } else if (synced) {
    // Other platforms show no Play button; a synced user goes straight to the main screen.
    onPlay();
  }
}

void ProfileScreen::waitForUserSynced() {
  User* record = user();
  // The flag allows one registration at a time, however often the buttons are decided.
  if (!record || listeningForSync_) return;
  record->addEventListener(User::EVENT_SYNCED, this, &ProfileScreen::onUserSynced);
  listeningForSync_ = true;
}

void ProfileScreen::onUserSynced() {
  if (User* record = user()) record->removeEventListener(User::EVENT_SYNCED, this, &ProfileScreen::onUserSynced);
  // Cleared before the decision, because waitForUserSynced would otherwise return without
  // listening for the next sync.
  listeningForSync_ = false;
  updateButtonStates();
}

void ProfileScreen::onLanguagePopupHidden() {
  if (ScreenManager::instance && ScreenManager::instance->languagePopup())
    ScreenManager::instance->languagePopup()->removeEventListener(AbstractPopupScreen::EVENT_HIDDEN, this,
                                                                  &ProfileScreen::onLanguagePopupHidden);
  // Lets a later showing of the popup register again; the call below resumes the decision that the
  // popup interrupted.
  listeningForLanguage_ = false;
  updateButtonStates();
}

// ---- Buttons ------------------------------------------------------------------------------

void ProfileScreen::onPlay() {
  User* record = user();
  // This is also called directly from updateButtonStates, and the main screen opens only for a
  // synced user in both cases.
  if (!record || !record->synced()) return;
  if (ScreenManager::instance) ScreenManager::instance->showMainScreen(true);
}

// Leaves the buttons as they are; the sync listener set by updateButtonStates decides them again
// at the next synced event.
void ProfileScreen::onConnect() {
  if (ScreenManager::instance) ScreenManager::instance->showConnectingPopup();
}

void ProfileScreen::onOptions() {
  if (ScreenManager::instance) ScreenManager::instance->showOptionsStartScreen();
}

}  // namespace pelloria
