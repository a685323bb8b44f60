// A slot of the friend picker.
#include "screens/friends/FriendSelectorCard.h"

#include "data/user/Friend.h"
#include "platform/display/Clip.h"
#include "platform/events/Event.h"
#include "screens/main/UserIcon.h"
#include "social/SocialManager.h"
#include "tarnquill/ui/components/CustomButton.h"

namespace pelloria {

// Shows one list entry as either a friend or the invitation, with friend_ alone deciding which:
// null means the invitation. The list calls updateContent(), which passes through setFriend() to
// updateView(), where the two sets of parts are switched. The ask button reports the card to its
// listener, while the invite button opens the social dialog directly.
FriendSelectorCard::FriendSelectorCard(std::shared_ptr<platform::Clip> clip) : AbstractViewManager(std::move(clip)) {}

FriendSelectorCard::~FriendSelectorCard() {
  // The icon stops listening to the friend before the friend may go.
  if (friendIcon_) friendIcon_->setUser(nullptr);
}

void FriendSelectorCard::constructView() {
  AbstractViewManager::constructView();
  if (!viewComponent) return;
  if (auto icon = viewComponent->getChildByNameAs<platform::Clip>("friendIcon"))
    friendIcon_ = AbstractViewManager::create<UserIcon>(icon);
  // A button whose clip is missing stays null, and the rest of the card still works.
  auto button = [this](const char* name,
                       void (FriendSelectorCard::*onClick)()) -> std::shared_ptr<tarnquill::CustomButton> {
    auto skin = viewComponent->getChildByNameAs<platform::Clip>(name);
    if (!skin) return nullptr;
    auto made = std::make_shared<tarnquill::CustomButton>(skin);
    made->addEventListener(
        platform::Event::CLICK, platform::ListenerId{this, name},
        [this, onClick](platform::Event&) { (this->*onClick)(); }, lifeToken());
    return made;
  };
  askButton_ = button("askButton", &FriendSelectorCard::onAsk);
  inviteButton_ = button("btnInvite", &FriendSelectorCard::onInvite);
}

std::shared_ptr<platform::DisplayObject> FriendSelectorCard::getViewComponent() { return viewComponent; }

std::shared_ptr<platform::DisplayObject> FriendSelectorCard::part(const char* name) const {
  return viewComponent ? viewComponent->getChildByName(name) : nullptr;
}

HudText FriendSelectorCard::text(const char* name) const { return HudText::find(viewComponent, name); }

void FriendSelectorCard::setShown(const char* name, bool on) const {
  if (auto object = part(name)) object->setVisible(on);
}

void FriendSelectorCard::updateContent(const std::any& item, int) {
  // The cast gives null for a FriendInvite entry, and a null friend pointer fails the second test;
  // both end up as the invitation.
  if (const auto* shown = std::any_cast<std::shared_ptr<Friend>>(&item); shown && *shown) {
    // Compared by pointer, so a changed name on the same Friend object is not redrawn from here;
    // call updateView() for that.
    if (*shown != friend_) setFriend(*shown);
    return;
  }
  setFriend(nullptr);
}

void FriendSelectorCard::setFriend(std::shared_ptr<Friend> value) {
  friend_ = std::move(value);
  updateView();
}

void FriendSelectorCard::updateView() {
  const bool isFriend = static_cast<bool>(friend_);
  setShown("askButton", isFriend);
  setShown("friendIcon", isFriend);
  setShown("friendName", isFriend);
  // These three are the exact opposite of the three above, so exactly one set is switched on.
  setShown("btnInvite", !isFriend);
  setShown("needHelpQ", !isFriend);
  setShown("inviteBack", !isFriend);
  // The icon gets a bare pointer while friend_ keeps the ownership; for the invitation it gets
  // null.
  if (friendIcon_) friendIcon_->setUser(friend_.get());
  if (isFriend) text("friendName").setText(friend_->firstName());
}

void FriendSelectorCard::onAsk() {
  // Sent as a bare FriendSelectorCard*, the type FriendListView::onCardClicked() reads.
  if (friend_) dispatchEvent(EVENT_CLICK, this);
}

void FriendSelectorCard::onInvite() {
  if (SocialManager::instance) SocialManager::instance->showInviteDialog();
}

}  // namespace pelloria
