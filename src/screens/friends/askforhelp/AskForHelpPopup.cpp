// The ask-for-help popup.
#include "screens/friends/askforhelp/AskForHelpPopup.h"

#include "data/messages/MailMessage.h"
#include "platform/display/Clip.h"
#include "screens/PopupArt.h"
#include "screens/ScreenManager.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "tarnquill/utils/ClassHelper.h"

namespace pelloria {

// Shows what will be asked of friends and passes the same request on to the friend picker.
// updateView() fills in the picture and text through the base popup, and the button's click runs
// onAskFriends().
AskForHelpPopup::AskForHelpPopup()
    : FriendRequestPopup(popupArt(CLASS_NAME), tarnquill::ClassHelper::createClipByName(ANIMATION_TOP),
                         ScreenConfigs::askForHelpScreenTexts) {}

void AskForHelpPopup::constructView() {
  FriendRequestPopup::constructView();
  askFriendsButton_ = initButton("askFriendsButton", [this](platform::Event&) { onAskFriends(); });
}

HudText AskForHelpPopup::text() const { return HudText::find(viewComponent, "askForHelpText"); }

std::shared_ptr<platform::DisplayObject> AskForHelpPopup::part(const char* name) const {
  return viewComponent ? viewComponent->getChildByName(name) : nullptr;
}

void AskForHelpPopup::updateView() {
  FriendRequestPopup::updateView();
  showRequest("imageContainer", MailMessage::getMessageItemTypeAskIcon(itemType()), "askForHelpText");
}

void AskForHelpPopup::onAskFriends() {
  // The request is handed over before the button's own click handling, because hiding this popup
  // resets exceptFriends(). Without a screen manager only the click is handled.
  if (ScreenManager* screens = ScreenManager::instance)
    screens->showFriendScreen(messageType(), itemType(), exceptFriends());
  clickButton(askFriendsButton_);
}

}  // namespace pelloria
