// Every trophy not hidden from the list, in a paged row of cards, with its reward or its
// won marks.
#pragma once

#include <memory>
#include <vector>

#include "screens/AbstractScreen.h"

namespace tarnquill {
class CustomButton;
class PixelListScrollView;
}  // namespace tarnquill

namespace pelloria {

class Achievement;
class TrophyCard;

class TrophyScreen : public AbstractScreen {
 public:
  static constexpr const char* CLASS_NAME = "achievementsScreen";
  // The last index of the slots "item0", "item1", ... looked for.
  static constexpr int listItemsAmount = 8;
  // Slots out of view at each end, and cards per scroll.
  static constexpr int INVISIBLE_SLOTS = 2;
  static constexpr int SWIPE_AMOUNT = 2;

  TrophyScreen();
  ~TrophyScreen() override;

  // The list: the trophy manager's trophies in order, without the hidden ones (once).
  void updateContent();
  // Refills the cards and the arrows.
  void updateView() override;
  void onBackKeyPressed(platform::Event& event) override;

  const std::vector<Achievement*>& content() const { return content_; }
  const std::vector<std::shared_ptr<TrophyCard>>& cards() const { return cards_; }
  tarnquill::PixelListScrollView* list() const { return list_.get(); }
  const std::shared_ptr<tarnquill::CustomButton>& arrowLeft() const { return arrowLeft_; }
  const std::shared_ptr<tarnquill::CustomButton>& arrowRight() const { return arrowRight_; }
  const std::shared_ptr<tarnquill::CustomButton>& backButton() const { return backButton_; }

 protected:
  void constructView() override;

 private:
  void refreshArrows();
  void goBack();

  std::vector<Achievement*> content_;
  bool contentMade_ = false;
  std::vector<std::shared_ptr<TrophyCard>> cards_;
  std::unique_ptr<tarnquill::PixelListScrollView> list_;
  std::shared_ptr<tarnquill::CustomButton> arrowLeft_;
  std::shared_ptr<tarnquill::CustomButton> arrowRight_;
  std::shared_ptr<tarnquill::CustomButton> backButton_;
};

}  // namespace pelloria
