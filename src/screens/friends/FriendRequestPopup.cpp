// The popups about a request to friends.
#include "screens/friends/FriendRequestPopup.h"

#include "data/messages/MailMessage.h"
#include "platform/display/Clip.h"
#include "utils/helpers/HudText.h"

namespace pelloria {

// Fills the picture holder and request text for the derived popups from the stored message and
// item types, and drops the exclusion list when the popup is hidden.
void FriendRequestPopup::showRequest(const char* holder, std::shared_ptr<platform::DisplayObject> picture,
                                     const char* textField) {
  if (auto container = viewComponent ? viewComponent->getChildByNameAs<platform::Container>(holder) : nullptr) {
    // Emptied even without a new picture, so repeated calls neither stack pictures nor leave an
    // old one.
    container->removeChildren();
    if (picture) container->addChild(std::move(picture));
  }
  HudText::find(viewComponent, textField).setText(MailMessage::getMessageItemTypeText(messageType_, itemType_));
}

void FriendRequestPopup::onHidden() {
  exceptFriends_.reset();
  AbstractPopupScreen::onHidden();
}

}  // namespace pelloria
