// The shop: the cheese packages as cards, four in view, paged two at a time by the arrows or a
// swipe; the lives and cheese counters; back returns to the screen that opened it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "screens/AbstractScreen.h"

namespace tarnquill {
class CustomButton;
class PixelListScrollView;
}  // namespace tarnquill

namespace pelloria {

class CheeseViewComponent;
class LivesViewComponent;
class ShopCard;
class ShopPackage;

class ShopScreen : public AbstractScreen {
 public:
  static constexpr const char* CLASS_NAME = "shopScreen";
  // Cards in view, and the cards a page move goes by.
  static constexpr int CARDS_IN_VIEW = 4;
  static constexpr int MOVE = 2;
  // The card slots looked up when the shop is built; the phone build sets 8.
  static inline int listItemsAmount = 10;

  ShopScreen();
  ~ShopScreen() override;

  // The screen to return to; kept until the next opening.
  std::shared_ptr<AbstractViewManager> prevScreen;

  // The texts, the content, the cheese counter, the cards from the current position and the
  // arrows.
  void updateView() override;
  // Refills the content: the packages in file order, less claimed free offers and, outside
  // the sale, the sale packages.
  void updateContent();
  // Leaves for the screen that opened the shop (the back button, the back key, a claimed offer).
  void onClosePressed();
  void onBackKeyPressed(platform::Event& event) override;

  const std::vector<ShopPackage*>& content() const { return content_; }
  // The index of the first package in view.
  int first() const;
  tarnquill::PixelListScrollView* list() const { return list_.get(); }
  const std::vector<std::shared_ptr<ShopCard>>& cards() const { return cards_; }
  const std::shared_ptr<tarnquill::CustomButton>& arrowLeft() const { return arrowLeft_; }
  const std::shared_ptr<tarnquill::CustomButton>& arrowRight() const { return arrowRight_; }
  const std::shared_ptr<tarnquill::CustomButton>& backButton() const { return backButton_; }
  // The card's buy button: claims an unclaimed free offer, hands any other package to the store.
  void buy(ShopPackage& shopPackage);
  // A shaded card's connect button: the map, then the connecting popup.
  void connect();

 protected:
  void constructView() override;

 private:
  void refreshArrows();
  std::shared_ptr<platform::DisplayObject> icon(const ShopPackage& shopPackage);

  std::vector<ShopPackage*> content_;
  std::vector<std::shared_ptr<ShopCard>> cards_;
  std::unique_ptr<tarnquill::PixelListScrollView> list_;
  std::shared_ptr<tarnquill::CustomButton> arrowLeft_;
  std::shared_ptr<tarnquill::CustomButton> arrowRight_;
  std::shared_ptr<tarnquill::CustomButton> backButton_;
  std::shared_ptr<LivesViewComponent> livesView_;
  std::shared_ptr<CheeseViewComponent> cheeseView_;
  // One picture per package id, made at its first showing.
  std::map<std::string, std::shared_ptr<platform::DisplayObject>> icons_;
};

}  // namespace pelloria
