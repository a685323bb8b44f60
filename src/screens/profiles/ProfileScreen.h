// The start screen and the loading screen of the game: the logo intro in which Psycho throws a
// bomb into the logo, the bar over the asset libraries and the initialisation queue, the
// connecting animation until the player's record is synchronised, then Play, Connect and
// Options. Its back key asks whether to quit.
#pragma once

#include <memory>
#include <string>

#include "screens/AbstractScreen.h"
#include "tarnquill/events/CallbackEventDispatcher.h"

namespace platform {
class Clip;
class DisplayObject;
}  // namespace platform

namespace tarnquill {
class CustomButton;
}

namespace pelloria {

class ExitConfirmationPopup;
class FrameHelper;
class FrameSoundPlayer;
class FunctionsRunner;
class ProgressClip;
class ResourcesLibrary;
class User;

class ProfileScreen : public AbstractScreen {
 public:
  static constexpr const char* CLASS_NAME = "mainMenuScreen";
  // Frame labels of the logo ("logoAnim").
  static constexpr const char* LOGO_END = "logo_end";
  static constexpr const char* BOMB_FLIGHT = "Bomb_flight";
  static constexpr const char* LOGO_UP = "up";
  static constexpr const char* BLAST = "blast";
  static constexpr const char* BLAST_END = "blast_end";
  // Frame labels of Psycho ("logoPsycho").
  static constexpr const char* PSYCHO_APPEAR = "appear";
  static constexpr const char* PSYCHO_BOMB_OUT = "bomb_out";
  static constexpr const char* PSYCHO_IDLE = "idle";
  static constexpr const char* PSYCHO_IDLE_END = "idle_end";
  static constexpr const char* PSYCHO_PHRASE = "phrase0";

  // What went wrong, when something did: a library that did not load (retry or quit), or a
  // step of the initialisation that failed (quit only).
  enum class ErrorState { None, Loading, Initialising };

  ProfileScreen();
  ~ProfileScreen() override;

  // The libraries whose loading the bar shows; the application hands them over right after
  // showing the screen.
  void setLoadingLibrary(std::shared_ptr<ResourcesLibrary> library);
  // The initialisation queue whose run the bar shows.
  void setInitializator(std::shared_ptr<FunctionsRunner> runner);
  // Starts loading; only the first call does anything.
  void onAllAnimationFinished();
  // The bar at 0 and the queue running.
  void startInitializatorState();
  // Hears the player record's next "EVENT_SYNCED".
  void waitForUserSynced();
  // Decides what the screen offers from the flags as they stand.
  void updateButtonStates();
  // The quit confirmation as an overlay (built at its first use, phone build only).
  void showExitConfirmationScreen();
  User* user() const;

  void onScreenShown() override;
  void onScreenHide() override;
  void onBackKeyPressed(platform::Event& event) override;

  bool isLogoReady() const { return logoReady_; }
  bool isIntroEnded() const { return introEnded_; }
  bool isLoadingStarted() const { return loadingStarted_; }
  bool isInitialized() const { return initialized_; }
  ErrorState errorState() const { return errorState_; }

  // The parts, found once when the screen is built (none where the art lacks them).
  const std::shared_ptr<tarnquill::CustomButton>& logoButton() const { return logoButton_; }
  const std::shared_ptr<tarnquill::CustomButton>& startButton() const { return startButton_; }
  const std::shared_ptr<tarnquill::CustomButton>& connectButton() const { return connectButton_; }
  const std::shared_ptr<tarnquill::CustomButton>& optionsButton() const { return optionsButton_; }
  const std::shared_ptr<tarnquill::CustomButton>& retryButton() const { return retryButton_; }
  const std::shared_ptr<tarnquill::CustomButton>& quitButton() const { return quitButton_; }
  const std::shared_ptr<ProgressClip>& loadingBar() const { return loadingBar_; }
  const std::shared_ptr<platform::Clip>& logoClip() const { return logo_; }
  const std::shared_ptr<platform::Clip>& psychoClip() const { return psycho_; }
  const std::shared_ptr<platform::DisplayObject>& connectionAnim() const { return connectionAnim_; }
  const std::shared_ptr<platform::DisplayObject>& errorPanel() const { return errorPanel_; }
  const std::shared_ptr<ExitConfirmationPopup>& exitConfirmation() const { return exitPopup_; }

 protected:
  void constructView() override;
  // The text list, then the version into "betaText".
  void doLocalization() override;

 private:
  void initLogo();
  std::shared_ptr<tarnquill::CustomButton> makeButton(const char* childName, void (ProfileScreen::*action)());
  // Shows or hides a button; one that was not up before pops in.
  void showButton(const std::shared_ptr<tarnquill::CustomButton>& button, bool visible, bool wasVisible = false);

  // The logo and Psycho.
  void playIntro();
  void onLogoEnd();
  void psychoAppear();
  void onBombOut();
  void waitForIdleEnd();
  void onIdleEnd();
  void onLogoUp();
  void onLogoClick();
  void onBlastEnd();

  // Loading and initialising.
  void listenToLibrary(bool on);
  void onLibraryProgress();
  void onLibraryLoaded();
  void onLibraryError();
  void listenToRunner(bool on);
  void onRunnerProgress();
  void onRunnerLoaded();
  void onRunnerFailed();
  void showError(ErrorState state);

  void onLanguagePopupHidden();
  void onUserSynced();

  // The buttons.
  void onPlay();
  void onConnect();
  void onOptions();
  void onRetry();
  void onQuit();

  bool firstShow_ = true;
  bool logoReady_ = false;
  bool introEnded_ = false;
  bool loadingStarted_ = false;
  bool initialized_ = false;
  bool listeningForSync_ = false;
  bool listeningForLanguage_ = false;
  ErrorState errorState_ = ErrorState::None;

  std::shared_ptr<ResourcesLibrary> library_;
  std::shared_ptr<FunctionsRunner> runner_;
  std::shared_ptr<ExitConfirmationPopup> exitPopup_;

  std::shared_ptr<platform::Clip> logo_;
  std::shared_ptr<platform::Clip> psycho_;
  std::shared_ptr<tarnquill::CustomButton> logoButton_;
  std::unique_ptr<FrameHelper> logoFrames_;
  std::unique_ptr<FrameHelper> psychoFrames_;
  std::unique_ptr<FrameSoundPlayer> logoSounds_;
  std::shared_ptr<ProgressClip> loadingBar_;
  std::shared_ptr<tarnquill::CustomButton> startButton_;
  std::shared_ptr<tarnquill::CustomButton> connectButton_;
  std::shared_ptr<tarnquill::CustomButton> optionsButton_;
  std::shared_ptr<platform::DisplayObject> connectionAnim_;
  std::shared_ptr<platform::DisplayObject> newsCounter_;
  std::shared_ptr<platform::DisplayObject> errorPanel_;
  std::shared_ptr<tarnquill::CustomButton> retryButton_;
  std::shared_ptr<tarnquill::CustomButton> quitButton_;
};

}  // namespace pelloria
