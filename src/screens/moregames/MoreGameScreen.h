// The games catalogue screen: five card slots in a vertical paged list over the catalogue's
// games, three in view, arrows to scroll one card and a button back.
#pragma once

#include <memory>
#include <vector>

#include "screens/AbstractScreen.h"

namespace tarnquill {
class CustomButton;
}  // namespace tarnquill

namespace pelloria {

class GameOffer;
class GameOfferCard;
class GameOfferList;

class MoreGameScreen : public AbstractScreen {
 public:
  static constexpr const char* CLASS_NAME = "moreGamesScreen";
  static constexpr int SLOTS = 5;

  MoreGameScreen();
  ~MoreGameScreen() override;

  // The screen that back returns to.
  void setBackScreen(std::shared_ptr<AbstractViewManager> screen) { backScreen_ = std::move(screen); }
  const std::shared_ptr<AbstractViewManager>& backScreen() const { return backScreen_; }
  // The list made anew from the catalogue's games, each once, in their order.
  void updateContent();
  // The content, the slots refilled and the arrows, at each showing.
  void updateView() override;
  void onBackKeyPressed(platform::Event& event) override;

  const std::vector<std::shared_ptr<GameOffer>>& content() const { return content_; }
  GameOfferList* list() const { return list_.get(); }
  const std::vector<std::shared_ptr<GameOfferCard>>& cards() const { return cards_; }
  const std::shared_ptr<tarnquill::CustomButton>& arrowUp() const { return arrowUp_; }
  const std::shared_ptr<tarnquill::CustomButton>& arrowDown() const { return arrowDown_; }
  const std::shared_ptr<tarnquill::CustomButton>& doneButton() const { return doneButton_; }

 protected:
  void constructView() override;

 private:
  void refreshArrows();
  void goBack();

  std::vector<std::shared_ptr<GameOffer>> content_;
  std::vector<std::shared_ptr<GameOfferCard>> cards_;
  std::unique_ptr<GameOfferList> list_;
  std::shared_ptr<AbstractViewManager> backScreen_;
  std::shared_ptr<tarnquill::CustomButton> arrowUp_;
  std::shared_ptr<tarnquill::CustomButton> arrowDown_;
  std::shared_ptr<tarnquill::CustomButton> doneButton_;
};

}  // namespace pelloria
