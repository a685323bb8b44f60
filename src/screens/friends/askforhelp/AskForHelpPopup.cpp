// The ask-for-help popup.
#include "screens/friends/askforhelp/AskForHelpPopup.h"

#include "data/messages/MailMessage.h"
#include "platform/display/Clip.h"
#include "screens/PopupArt.h"
#include "screens/ScreenManager.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "tarnquill/utils/ClassHelper.h"

namespace pelloria {

AskForHelpPopup::AskForHelpPopup()
    : AbstractPopupScreen(popupArt(CLASS_NAME), tarnquill::ClassHelper::createClipByName(ANIMATION_TOP),
                          ScreenConfigs::askForHelpScreenTexts) {}

void AskForHelpPopup::constructView() {
  AbstractPopupScreen::constructView();
  askFriendsButton_ = initButton("askFriendsButton", [this](platform::Event&) { onAskFriends(); });
}

HudText AskForHelpPopup::text() const { return HudText::find(viewComponent, "askForHelpText"); }

std::shared_ptr<platform::DisplayObject> AskForHelpPopup::part(const char* name) const {
  return viewComponent ? viewComponent->getChildByName(name) : nullptr;
}

void AskForHelpPopup::updateView() {
  AbstractPopupScreen::updateView();
  if (auto holder = std::dynamic_pointer_cast<platform::Container>(part("imageContainer"))) {
    holder->removeChildren();
    if (auto picture = MailMessage::getMessageItemTypeAskIcon(itemType_)) holder->addChild(picture);
  }
  text().setText(MailMessage::getMessageItemTypeText(messageType_, itemType_));
}

void AskForHelpPopup::onAskFriends() {
  if (ScreenManager* screens = ScreenManager::instance) screens->showFriendScreen(messageType_, itemType_, exceptFriends_);
  clickButton(askFriendsButton_);
}

void AskForHelpPopup::onHidden() {
  exceptFriends_.reset();
  AbstractPopupScreen::onHidden();
}

}  // namespace pelloria
