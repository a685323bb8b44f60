// The map screen, between the levels: the scrolling map of experiments under a fixed head-up
// display with the lives and cheese counters and the mailbox, options, upgrades and more-games
// buttons with their badges; its first show in a run may bring the sale and the daily gift.
#pragma once

#include <memory>

#include "screens/AbstractScreen.h"
#include "tarnquill/utils/view/ViewScrollerListener.h"

namespace tarnquill {
class CustomButton;
class ViewScroller;
}  // namespace tarnquill

namespace pelloria {

class CheeseViewComponent;
class CounterTextView;
class LivesViewComponent;
class MapScreen;
class SettingsComponent;

class MainScreen : public AbstractScreen, public tarnquill::ViewScrollerListener {
 public:
  static constexpr const char* CLASS_NAME = "MapScreenClip";

  MainScreen();
  ~MainScreen() override;

  // Binds the map to the player's experiments, bounds the scroller by the map and centres the
  // map on the first level.
  void init();
  // The texts (after a change of language), the map, the cheese counter, the badges, the toggles.
  void updateView() override;
  // The mail badge: the messages in the mailbox.
  void updateMailCounter();
  // Opens the mailbox when it holds a message that can be selected (not during the guided
  // first upgrade).
  void checkForMailBoxShow();
  const std::shared_ptr<MapScreen>& mapScreen() const { return mapScreen_; }
  // Input off and on for everything on the screen, head-up display included.
  void lockButtons();
  void unlockButtons();
  bool buttonsLocked() const;

  // The scroller's report: a drag stops the map's input until it ends.
  void scrollingStarted() override;
  void scrollingStopped() override;
  void mouseClick() override;

  void onScreenShown() override;
  // The phone build goes back to the start screen.
  void onBackKeyPressed(platform::Event& event) override;

  const std::unique_ptr<tarnquill::ViewScroller>& mapScroller() const { return scroller_; }
  const std::shared_ptr<CheeseViewComponent>& cheeseCounter() const { return cheese_; }
  const std::shared_ptr<LivesViewComponent>& livesCounter() const { return lives_; }
  const std::shared_ptr<CounterTextView>& mailCounter() const { return mailCounter_; }
  const std::shared_ptr<CounterTextView>& upgradesCounter() const { return upgradesCounter_; }
  const std::shared_ptr<CounterTextView>& optionsCounter() const { return optionsCounter_; }
  const std::shared_ptr<tarnquill::CustomButton>& mailboxButton() const { return mailboxButton_; }
  const std::shared_ptr<tarnquill::CustomButton>& optionsButton() const { return optionsButton_; }
  const std::shared_ptr<tarnquill::CustomButton>& upgradesButton() const { return upgradesButton_; }
  const std::shared_ptr<tarnquill::CustomButton>& moreGamesButton() const { return moreGamesButton_; }
  bool isFirstShow() const { return firstShow_; }

 protected:
  void constructView() override;
  // The text list, then the map's pictures with words.
  void doLocalization() override;

 private:
  std::shared_ptr<tarnquill::CustomButton> makeButton(const char* name, void (MainScreen::*action)());
  void onMailbox();
  void onOptions();
  void onUpgrades();
  void onMoreGames();
  void updateCounters();
  void updateViewPort();
  static bool isGuidedUpgradeActive();

  std::shared_ptr<MapScreen> mapScreen_;
  std::unique_ptr<tarnquill::ViewScroller> scroller_;
  std::shared_ptr<CheeseViewComponent> cheese_;
  std::shared_ptr<LivesViewComponent> lives_;
  std::shared_ptr<CounterTextView> mailCounter_;
  std::shared_ptr<CounterTextView> upgradesCounter_;
  std::shared_ptr<CounterTextView> optionsCounter_;
  std::shared_ptr<tarnquill::CustomButton> mailboxButton_;
  std::shared_ptr<tarnquill::CustomButton> optionsButton_;
  std::shared_ptr<tarnquill::CustomButton> upgradesButton_;
  std::shared_ptr<tarnquill::CustomButton> moreGamesButton_;
  std::unique_ptr<SettingsComponent> settings_;
  std::shared_ptr<platform::DisplayObject> tutorialHint_;
  bool firstShow_ = true;
  bool listeningToSync_ = false;
};

}  // namespace pelloria
