// The upgrade screen: the four hamsters' cards, the chosen hamster's tree of upgrades, the
// extra-life panel, the cheese and lives counters, the pointers of the guided first upgrade and
// the notice that greets a hamster handed over after a level.
#pragma once

#include <memory>
#include <vector>

#include "screens/AbstractScreen.h"

namespace tarnquill {
class CustomButton;
}

namespace pelloria {

class CheeseViewComponent;
class FrameHelper;
class Hamster;
class HamsterCard;
class LivesViewComponent;
class UpgradeCard;
class User;

class UpgradeScreen : public AbstractScreen {
 public:
  static constexpr const char* CLASS_NAME = "UpgradesScreen";

  // One card of the screen: its clip, the tree clip of a hamster's own card, and its place.
  struct CardRow {
    const char* card;
    const char* tree;  // only on a hamster's row
    int hamster;
    int branch;  // -1: the hamster itself
    int level;   // -1: the hamster itself
  };
  static const std::vector<CardRow>& cardTable();

  UpgradeScreen();
  ~UpgradeScreen() override;

  // Builds the cards from the table over the player's hamsters; nothing without a record.
  void init();
  void updateView() override;
  // Opens the tree of the hamster with that id (hamster × 100).
  void showHamsterTree(int hamsterId);
  // The hamster's unlock plays at the next showing.
  void showHamsterUnlockAnimation(Hamster& hamster);
  void onUpgradeItemClick(UpgradeCard& card);
  void onScreenShown() override;
  void onBackKeyPressed(platform::Event& event) override;

  const std::vector<std::shared_ptr<UpgradeCard>>& upgradeCards() const { return upgradeCards_; }
  const std::vector<std::shared_ptr<HamsterCard>>& hamsterCards() const { return hamsterCards_; }
  // The card of an upgrade id (hamster × 100 + (branch + 1) × 10 + level + 1), or none.
  std::shared_ptr<UpgradeCard> cardOf(int upgradeId) const;
  int currentHamsterTree() const { return currentHamsterTree_; }
  const std::shared_ptr<tarnquill::CustomButton>& doneButton() const { return doneButton_; }
  const std::shared_ptr<tarnquill::CustomButton>& lifeButton() const { return lifeButton_; }
  const std::shared_ptr<CheeseViewComponent>& cheeseView() const { return cheeseView_; }
  const std::shared_ptr<LivesViewComponent>& livesView() const { return livesView_; }
  std::shared_ptr<platform::DisplayObject> part(const char* name) const;
  // A tutorial pointer is on the screen.
  bool pointerShown(const char* name) const;
  bool noticeShown() const;

 protected:
  void constructView() override;

 private:
  void onDone();
  void onBuyLife();
  void bindUser();
  void clearPointers();
  void showUnlockedPopup(int hamsterIndex);
  void hideUnlockedPopup();

  std::vector<std::shared_ptr<UpgradeCard>> upgradeCards_;
  std::vector<std::shared_ptr<HamsterCard>> hamsterCards_;
  int currentHamsterTree_ = -1;
  Hamster* waitingHamster_ = nullptr;
  User* user_ = nullptr;
  std::weak_ptr<void> userAlive_;
  std::shared_ptr<tarnquill::CustomButton> doneButton_;
  std::shared_ptr<tarnquill::CustomButton> lifeButton_;
  std::shared_ptr<platform::DisplayObject> lifePriceText_;
  std::shared_ptr<platform::Clip> lifeBoughtAnim_;
  std::shared_ptr<CheeseViewComponent> cheeseView_;
  std::shared_ptr<LivesViewComponent> livesView_;
  std::vector<std::shared_ptr<platform::DisplayObject>> pointers_;
  std::unique_ptr<FrameHelper> lifeAnimationWait_;
  std::unique_ptr<FrameHelper> unlockWait_;
  bool noticeListening_ = false;
};

}  // namespace pelloria
