// The options popup in three layouts: the pause popup of a level (guide, replay, resume, back to
// the map), the map's options and the start screen's options; all with the sound, music and
// colour-hint settings. Replay and back to the map ask first once the player has acted.
#pragma once

#include <memory>

#include "screens/AbstractPopupScreen.h"

namespace tarnquill {
class CustomButton;
}

namespace pelloria {

class ColorBlindModeScreen;
class CounterTextView;
class PauseConfirmationScreen;
class UserInfoPopup;

class OptionsScreen : public AbstractPopupScreen {
 public:
  static constexpr const char* CLASS_NAME = "pauseScreenClip";
  static constexpr int SCREEN_PAUSE = 0;
  static constexpr int SCREEN_OPTIONS_MAP = 1;
  static constexpr int SCREEN_OPTIONS_START = 2;

  OptionsScreen();
  ~OptionsScreen() override;

  // The buttons and the colour-hint and player-info popups (the second construction step).
  void init();
  // The pause confirmation (the third step).
  void initConfirmationDialog();

  // Badges, toggles and the layout's variable buttons.
  void updateView() override;
  // Unseen guide pages (the map's options badge shows it too).
  int getNewMessagesAmount() const;
  // This popup or its confirmation is on the stage.
  bool isOnStage() const;
  // On the stage and done appearing.
  bool visible() const override;
  int layout() const;

  // Buttons (none where the art lacks them).
  std::shared_ptr<tarnquill::CustomButton> musicButton;
  std::shared_ptr<tarnquill::CustomButton> soundButton;
  std::shared_ptr<tarnquill::CustomButton> colorBlindButton;
  std::shared_ptr<tarnquill::CustomButton> guideButton;
  std::shared_ptr<tarnquill::CustomButton> replayButton;
  std::shared_ptr<tarnquill::CustomButton> resumeButton;
  std::shared_ptr<tarnquill::CustomButton> menuButton;
  std::shared_ptr<tarnquill::CustomButton> trophiesButton;
  std::shared_ptr<tarnquill::CustomButton> creditsButton;
  std::shared_ptr<tarnquill::CustomButton> languageButton;
  std::shared_ptr<tarnquill::CustomButton> quitButton;
  std::shared_ptr<tarnquill::CustomButton> moreGamesButton;
  std::shared_ptr<tarnquill::CustomButton> connectButton;
  std::shared_ptr<tarnquill::CustomButton> logoutButton;
  std::shared_ptr<tarnquill::CustomButton> infoButton;

  const std::shared_ptr<CounterTextView>& guideBadge() const { return guideBadge_; }
  const std::shared_ptr<CounterTextView>& trophiesBadge() const { return trophiesBadge_; }
  const std::shared_ptr<ColorBlindModeScreen>& colorBlindScreen() const { return colorBlindScreen_; }
  const std::shared_ptr<UserInfoPopup>& userInfoPopup() const { return userInfoPopup_; }
  const std::shared_ptr<PauseConfirmationScreen>& confirmation() const { return confirmation_; }

 protected:
  void preAnimationButtonClick(const std::shared_ptr<tarnquill::CustomButton>& button) override;
  // Replay restarts the level as the popup starts to hide.
  void onHideStarted() override;
  void postAnimationButtonLogic() override;
  void closeButtonLogic() override;

 private:
  std::shared_ptr<tarnquill::CustomButton> button(const char* name, int delay, bool toggle = false,
                                                  AnimatedViewManager::DependentObject badge = {});
  void updateToggles();
  void onMusic();
  void onSound();
  void askConfirmation();
  void onConfirmationAnswered();
  void onConfirmationHidden();
  bool playerHasActed() const;

  std::shared_ptr<CounterTextView> guideBadge_;
  std::shared_ptr<CounterTextView> trophiesBadge_;
  std::shared_ptr<CounterTextView> moreGamesBadge_;
  std::shared_ptr<ColorBlindModeScreen> colorBlindScreen_;
  std::shared_ptr<UserInfoPopup> userInfoPopup_;
  std::shared_ptr<PauseConfirmationScreen> confirmation_;
  bool initDone_ = false;
};

}  // namespace pelloria
