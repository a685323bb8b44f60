// The friend picker.
#include "screens/friends/FriendScreen.h"

#include <algorithm>

#include "data/messages/MailMessage.h"
#include "data/user/Friend.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "network/NetworkManager.h"
#include "platform/display/Clip.h"
#include "screens/PopupArt.h"
#include "screens/friends/FriendListView.h"
#include "social/SocialManager.h"
#include "tarnquill/utils/ClassHelper.h"

namespace pelloria {

// Lets the player pick a friend and sends that friend the request held in the base popup.
// updateFriends() filters the current user's friends and gives them to listView_, whose selection
// event leads to askFriend(). The server's answer then opens the social dialog and takes the
// friend off the list. The message type, item type and exclusions should be set before show(),
// which filters by them.
FriendScreen::FriendScreen()
    : FriendRequestPopup(popupArt(CLASS_NAME), tarnquill::ClassHelper::createClipByName(ANIMATION_CENTER),
                         ScreenConfigs::friendScreenTexts) {}

FriendScreen::~FriendScreen() = default;

void FriendScreen::constructView() {
  FriendRequestPopup::constructView();
  if (!viewComponent) return;
  closeButton = initButton("backButton");
  auto slots = viewComponent->getChildByNameAs<platform::Clip>("friendsContainerAll");
  // An empty clip has no slots to find, so listView_ exists even when the art lacks the container.
  if (!slots) slots = std::make_shared<platform::Clip>();
  // Slots outside the view stay under the mask while they slide in.
  if (auto mask = part("friendsMaskAll")) slots->setMask(mask);
  listView_ = AbstractViewManager::create<FriendListView>(
      slots, viewComponent->getChildByNameAs<platform::Clip>("arrowLeftAll"),
      viewComponent->getChildByNameAs<platform::Clip>("arrowRightAll"));
  listView_->addEventListener(
      FriendListView::EVENT_FRIEND_SELECTED, tarnquill::ListenerId{this, "FriendScreen::askFriend"},
      [this](const tarnquill::EventArgs& args) { askFriend(args.getOr<std::shared_ptr<Friend>>(0, nullptr)); },
      lifeToken());
  updateFriends();
}

HudText FriendScreen::text() const { return HudText::find(viewComponent, "messageText"); }

std::shared_ptr<platform::DisplayObject> FriendScreen::part(const char* name) const {
  return viewComponent ? viewComponent->getChildByName(name) : nullptr;
}

void FriendScreen::updateFriends() {
  if (!listView_) return;
  FriendListView::Friends friends;
  // Without a current user the vector stays empty and the list shows just the invitation entry.
  if (User* user = ProfileManager::currentUser) {
    for (const auto& friendRecord : user->friends()) {
      if (!friendRecord || !friendRecord->canSendRequest(messageType(), itemType())) continue;
      // An unset optional excludes nobody. A friend whose id gives no text cannot be matched and
      // stays in.
      if (const FriendIds& except = exceptFriends()) {
        const auto id = Friend::idText(friendRecord->id());
        if (id && std::find(except->begin(), except->end(), *id) != except->end()) continue;
      }
      friends.push_back(friendRecord);
    }
  }
  listView_->setFriends(friends);
}

void FriendScreen::show() {
  // Filtered again on each show, since the setters for the request do not refresh the list
  // themselves.
  updateFriends();
  FriendRequestPopup::show();
}

void FriendScreen::updateView() {
  FriendRequestPopup::updateView();
  showRequest("giftContainer", MailMessage::getMessageItemTypeIcon(itemType()), "messageText");
}

void FriendScreen::askFriend(const std::shared_ptr<Friend>& friendRecord) {
  if (!friendRecord || !NetworkManager::instance) return;
  auto message = std::make_shared<MailMessage>(messageType(), itemType(), friendRecord);
  // The answer may come after this screen is gone, so the lambda takes a life token beside the
  // bare this. It also holds the message, which the answer's handling reads.
  NetworkManager::instance->sendMessagesCommand({message}, true, [this, message, alive = lifeToken()](GenericCommand&) {
    // The token is tested before any member is touched. A message not marked as sent opens no
    // dialog and leaves the friend in the list for another try.
    if (alive.expired() || message->sendStatus() != MailMessage::STATE_SENT) return;
    if (SocialManager::instance)
      SocialManager::instance->showRequestBox(*message->getFriend(), message->getMessageText(),
                                              "msgId=" + std::to_string(message->id()), message);
    // Works by pointer, so it changes nothing if the list was refilled meanwhile without this
    // friend.
    if (listView_) listView_->removeFriend(message->getFriend());
  });
}

}  // namespace pelloria
