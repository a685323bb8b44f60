// A card of the games screen.
#include "screens/moregames/GameOfferCard.h"

#include "data/moregames/GameOffer.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Clip.h"
#include "platform/events/Event.h"
#include "platform/lifecycle/NativeApplication.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "utils/helpers/HudText.h"

namespace pelloria {

// Shows one offer in a slot of the games list and opens that offer's link from the slot's button.
// updateContent replaces the held offer and onDownload reads it at the click, so a refilled slot
// opens the link of the game it now shows.
GameOfferCard::GameOfferCard(std::shared_ptr<platform::Clip> slot) : AbstractViewManager(std::move(slot)) {
  if (!viewComponent) return;
  pictureHolder_ = viewComponent->getChildByNameAs<platform::Container>("gameImgContainer");
  if (auto skin = viewComponent->getChildByNameAs<platform::Clip>("downloadButton")) {
    downloadButton_ = std::make_shared<tarnquill::CustomButton>(skin);
    downloadButton_->addEventListener(
        platform::Event::CLICK, platform::ListenerId{this, "GameOfferCard::onDownload"},
        [this](platform::Event&) { onDownload(); }, lifeToken());
  }
}

GameOfferCard::~GameOfferCard() = default;

std::shared_ptr<platform::DisplayObject> GameOfferCard::getViewComponent() { return viewComponent; }

void GameOfferCard::updateContent(const std::any& item, int) {
  // This form of any_cast gives null instead of throwing when the item is empty or of another
  // type; the slot then loses its picture and both texts.
  const auto* held = std::any_cast<std::shared_ptr<GameOffer>>(&item);
  offer_ = held ? *held : nullptr;
  if (pictureHolder_) {
    // The old picture goes even when the new offer has none yet, so it never stands beside another
    // game's title.
    pictureHolder_->removeChildren();
    if (offer_ && offer_->bitmap) pictureHolder_->addChild(offer_->bitmap);
  }
  HudText::find(viewComponent, "gameTitleText").setText(offer_ ? offer_->title : std::string());
  HudText::find(viewComponent, "gameDescriptionText").setText(offer_ ? offer_->description : std::string());
}

void GameOfferCard::onDownload() {
  // Anything but an http or https page is refused there, with a trace.
  if (offer_) platform::NativeApplication::openWebPage(offer_->marketLink);
}

}  // namespace pelloria
