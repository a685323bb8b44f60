// A card slot of the games screen: one game's picture, title and description, and the button
// that opens its store page.
#pragma once

#include <any>
#include <memory>

#include "tarnquill/utils/view/IListItem.h"
#include "utils/viewmanagers/AbstractViewManager.h"

namespace tarnquill {
class CustomButton;
}

namespace platform {
class Container;
}

namespace pelloria {

class GameOffer;

class GameOfferCard : public AbstractViewManager, public tarnquill::IListItem {
 public:
  explicit GameOfferCard(std::shared_ptr<platform::Clip> slot);
  ~GameOfferCard() override;

  std::shared_ptr<platform::DisplayObject> getViewComponent() override;
  // Draws an offer (a shared_ptr<GameOffer>): its picture if it has loaded, its texts.
  void updateContent(const std::any& item, int slot) override;
  // Nothing to do when a swipe starts.
  void onSwipeStarted() override {}

  const std::shared_ptr<GameOffer>& offer() const { return offer_; }
  const std::shared_ptr<platform::Container>& pictureHolder() const { return pictureHolder_; }
  const std::shared_ptr<tarnquill::CustomButton>& downloadButton() const { return downloadButton_; }

 private:
  void onDownload();

  std::shared_ptr<GameOffer> offer_;
  std::shared_ptr<platform::Container> pictureHolder_;
  std::shared_ptr<tarnquill::CustomButton> downloadButton_;
};

}  // namespace pelloria
